#!/usr/bin/env bash
# Cross-builds the libraries the game links (all but SDL2 and SDL2_mixer,
# which app/jni/CMakeLists.txt builds from source) with the Android NDK, as
# static libraries, into android/deps/<abi>/ (lib/, include/, lib/pkgconfig,
# lib/cmake). Run it once per ABI the APK carries:
#
#     ANDROID_NDK_HOME=~/Android/Sdk/ndk/26.3.11579264 android/deps/build-deps.sh arm64-v8a
#
# Needs on the build machine: curl, tar (xz, bzip2), make, cmake 3.25+, ninja,
# meson 1.0+, pkg-config, python3, and the stb headers of the desktop build
# (Debian's libstb-dev; STB_INCLUDE_DIR to use others). The sources are
# downloaded once into android/deps/src/.
#
# The SHA-256 sums below are left empty: fill each one in after checking the
# tarball against its project's published sum or signature. An empty sum
# prints the downloaded file's sum and goes on; SW_DEPS_STRICT=1 refuses it.
set -euo pipefail

usage() {
    echo "usage: $0 <arm64-v8a|x86_64|armeabi-v7a|x86> [api level, default 21]" >&2
    exit 2
}
if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
abi=$1
api=${2:-21}

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ndk="${ANDROID_NDK_HOME:-${ANDROID_NDK_ROOT:-}}"
if [ -z "$ndk" ] || [ ! -f "$ndk/build/cmake/android.toolchain.cmake" ]; then
    echo "Set ANDROID_NDK_HOME to the NDK (r26, e.g. ~/Android/Sdk/ndk/26.3.11579264)" >&2
    exit 1
fi
for tool in curl tar make cmake ninja meson pkg-config python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed on the build machine" >&2; exit 1; }
done

case "$abi" in
arm64-v8a) target=aarch64-linux-android host=aarch64-linux-android cpu=aarch64 ;;
x86_64) target=x86_64-linux-android host=x86_64-linux-android cpu=x86_64 ;;
armeabi-v7a) target=armv7a-linux-androideabi host=arm-linux-androideabi cpu=arm ;;
x86) target=i686-linux-android host=i686-linux-android cpu=x86 ;;
*) usage ;;
esac
case "$(uname -s)" in
Linux) host_tag=linux-x86_64 ;;
Darwin) host_tag=darwin-x86_64 ;;
*) echo "build on Linux or macOS" >&2; exit 1 ;;
esac
bin="$ndk/toolchains/llvm/prebuilt/$host_tag/bin"
cc="$bin/$target$api-clang"
cxx="$bin/$target$api-clang++"
[ -x "$cc" ] || { echo "no compiler $cc in this NDK (ABI $abi, API $api)" >&2; exit 1; }

prefix="$here/$abi"
src="$here/src"
work="$here/build/$abi"
jobs="${JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 4)}"
mkdir -p "$prefix/lib/pkgconfig" "$src" "$work"

# Every pkg-config and find_package look-up sees the prefix and nothing else.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export PKG_CONFIG_PATH=""

# name version url sha256 (empty: see the header)
packages=(
    "gmp 6.3.0 https://ftp.gnu.org/gnu/gmp/gmp-6.3.0.tar.xz "
    "freetype 2.13.2 https://download.savannah.gnu.org/releases/freetype/freetype-2.13.2.tar.xz "
    "harfbuzz 8.3.0 https://github.com/harfbuzz/harfbuzz/releases/download/8.3.0/harfbuzz-8.3.0.tar.xz "
    "box2d 2.4.1 https://github.com/erincatto/box2d/archive/refs/tags/v2.4.1.tar.gz "
    "json 3.11.3 https://github.com/nlohmann/json/archive/refs/tags/v3.11.3.tar.gz "
    "mbedtls 3.6.2 https://github.com/Mbed-TLS/mbedtls/releases/download/mbedtls-3.6.2/mbedtls-3.6.2.tar.bz2 "
    "curl 8.11.1 https://curl.se/download/curl-8.11.1.tar.xz "
    "libepoxy 1.5.10 https://github.com/anholt/libepoxy/archive/refs/tags/1.5.10.tar.gz "
)

# Downloads (once) and unpacks a package into $work/<name>; prints that folder.
fetch() {
    local name=$1 n="" entry version url sum file dir actual
    for entry in "${packages[@]}"; do
        read -r n version url sum <<<"$entry"
        [ "$n" = "$name" ] && break
    done
    [ "$n" = "$name" ] || { echo "unknown package $name" >&2; exit 1; }
    file="$src/$name-$version.tar.${url##*.tar.}"
    if [ ! -f "$file" ]; then
        echo "downloading $url" >&2
        curl -fL --retry 3 -o "$file.part" "$url"
        mv "$file.part" "$file"
    fi
    actual=$(python3 -c 'import hashlib,sys; print(hashlib.sha256(open(sys.argv[1],"rb").read()).hexdigest())' "$file")
    if [ -z "$sum" ]; then
        echo "NOTE: $name $version has no sha256 recorded; the file's is $actual" >&2
        if [ "${SW_DEPS_STRICT:-0}" = 1 ]; then
            echo "SW_DEPS_STRICT=1: record the checked sum in $0 first" >&2
            exit 1
        fi
    elif [ "$actual" != "$sum" ]; then
        echo "$file has sha256 $actual, expected $sum: delete it and download again" >&2
        exit 1
    fi
    dir="$work/$name"
    rm -rf "$dir"
    mkdir -p "$dir"
    tar -xf "$file" -C "$dir" --strip-components=1
    echo "$dir"
}

cmake_build() {
    local dir=$1
    shift
    cmake -S "$dir" -B "$dir/_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ndk/build/cmake/android.toolchain.cmake" \
        -DANDROID_ABI="$abi" -DANDROID_PLATFORM="android-$api" -DANDROID_STL=c++_shared \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@"
    cmake --build "$dir/_build" -j "$jobs"
    cmake --install "$dir/_build"
}

cross_file="$work/meson-cross.ini"
cat >"$cross_file" <<END
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$bin/llvm-ar'
strip = '$bin/llvm-strip'
pkg-config = '$(command -v pkg-config)'

[properties]
needs_exe_wrapper = true

[built-in options]
c_args = ['-fPIC']
cpp_args = ['-fPIC']

[host_machine]
system = 'android'
cpu_family = '$cpu'
cpu = '$cpu'
endian = 'little'
END

meson_build() {
    local dir=$1
    shift
    meson setup "$dir/_build" "$dir" --cross-file "$cross_file" --prefix "$prefix" \
        --libdir lib --buildtype release --default-library static "$@"
    ninja -C "$dir/_build" -j "$jobs"
    ninja -C "$dir/_build" install
}

# GMP and its C++ class interface (gmpxx.pc), position-independent for libmain.so.
dir=$(fetch gmp)
(cd "$dir" && ./configure --host="$host" --prefix="$prefix" --enable-cxx --enable-static \
    --disable-shared --with-pic CC="$cc" CXX="$cxx" AR="$bin/llvm-ar" RANLIB="$bin/llvm-ranlib" \
    NM="$bin/llvm-nm" STRIP="$bin/llvm-strip" && make -j "$jobs" && make install)

# FreeType without the optional codecs: the game's fonts are plain TrueType/OpenType.
dir=$(fetch freetype)
cmake_build "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# HarfBuzz on its own: the engine hands FreeType and HarfBuzz the font separately.
dir=$(fetch harfbuzz)
meson_build "$dir" -Dfreetype=disabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dicu=disabled -Dgraphite2=disabled -Dchafa=disabled -Dtests=disabled -Ddocs=disabled \
    -Dutilities=disabled -Dintrospection=disabled -Dbenchmark=disabled

dir=$(fetch box2d)
cmake_build "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

dir=$(fetch json)
cmake_build "$dir" -DJSON_BuildTests=OFF -DJSON_Install=ON

# curl over mbedTLS (Android offers no OpenSSL to the NDK), trusting the
# system's certificate folder.
dir=$(fetch mbedtls)
cmake_build "$dir" -DENABLE_TESTING=OFF -DENABLE_PROGRAMS=OFF \
    -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON
dir=$(fetch curl)
cmake_build "$dir" -DCURL_USE_MBEDTLS=ON -DCURL_USE_OPENSSL=OFF \
    -DMBEDTLS_INCLUDE_DIRS="$prefix/include" -DMBEDTLS_LIBRARY="$prefix/lib/libmbedtls.a" \
    -DMBEDX509_LIBRARY="$prefix/lib/libmbedx509.a" \
    -DMBEDCRYPTO_LIBRARY="$prefix/lib/libmbedcrypto.a" \
    -DCURL_CA_PATH=/system/etc/security/cacerts -DCURL_CA_BUNDLE=none \
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DBUILD_LIBCURL_DOCS=OFF -DBUILD_MISC_DOCS=OFF \
    -DENABLE_CURL_MANUAL=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
    -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DCURL_DISABLE_LDAP=ON

# libepoxy over EGL and GL ES (it opens the system's libEGL and libGLESv2).
dir=$(fetch libepoxy)
meson_build "$dir" -Degl=yes -Dglx=no -Dx11=false -Dtests=false -Ddocs=false

# stb: the same headers the desktop build compiles against, with the
# implementations the game links (a libstb like the desktop's).
stb_dir="${STB_INCLUDE_DIR:-/usr/include/stb}"
for h in stb_image.h stb_image_write.h stb_rect_pack.h; do
    [ -f "$stb_dir/$h" ] || { echo "no $h in $stb_dir (install libstb-dev or set STB_INCLUDE_DIR)" >&2; exit 1; }
done
mkdir -p "$work/stb" "$prefix/include/stb"
cp "$stb_dir"/stb_image.h "$stb_dir"/stb_image_write.h "$stb_dir"/stb_rect_pack.h "$prefix/include/stb/"
printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' >"$work/stb/image.c"
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' >"$work/stb/image_write.c"
printf '#define STB_RECT_PACK_IMPLEMENTATION\n#include "stb_rect_pack.h"\n' >"$work/stb/rect_pack.c"
for part in image image_write rect_pack; do
    "$cc" -O2 -fPIC -I"$prefix/include/stb" -c "$work/stb/$part.c" -o "$work/stb/$part.o"
done
rm -f "$prefix/lib/libstb.a"
"$bin/llvm-ar" rcs "$prefix/lib/libstb.a" "$work/stb"/image.o "$work/stb"/image_write.o "$work/stb"/rect_pack.o
cat >"$prefix/lib/pkgconfig/stb.pc" <<END
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: single-file image libraries, built for Android
Version: 0.0
Libs: -L\${libdir} -lstb
Libs.private: -lm
Cflags: -I\${includedir}
END

# What the game's build will look for.
for pc in gmpxx freetype2 harfbuzz epoxy stb; do
    pkg-config --exists "$pc" || { echo "$pc.pc is missing from $prefix" >&2; exit 1; }
done
echo "libraries for $abi are in $prefix"
