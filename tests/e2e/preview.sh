#!/usr/bin/env bash
# Every shipped template and scene previews cleanly, and one that does not
# build fails the preview instead of leaving a picture of half a template.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

resources="$bin/assets/Resources"
while IFS= read -r file; do
    name="${file%.json}"
    if ! "$bin/scoopworks-preview" "$name" --out "$dir/shot.png" >/dev/null 2>"$dir/err"; then
        # Under the sanitizers, LeakSanitizer's own tracer can crash on the GL
        # driver's dynamic thread-local storage (a fault of the sanitizer, not
        # a leak, and it comes and goes with the binary's layout). Only then
        # is that preview checked again, without the leak check; a real leak
        # report still fails.
        if grep -q "LeakSanitizer has encountered a fatal error" "$dir/err" &&
            ! grep -q "detected memory leaks" "$dir/err"; then
            echo "note: the leak checker crashed on $name; checked again without it"
            ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
                "$bin/scoopworks-preview" "$name" --out "$dir/shot.png" >/dev/null 2>"$dir/err" ||
                { echo "preview of $name failed:"; cat "$dir/err"; exit 1; }
        else
            echo "preview of $name failed:"; cat "$dir/err"; exit 1
        fi
    fi
    test -s "$dir/shot.png"
    rm -f "$dir/shot.png"
done < <(cd "$resources" && find Prefabs -name '*.json' | sort)

# The preview finds its assets beside itself: give a copy of it a tree of
# links to the real assets with one broken template added.
mkdir -p "$dir/bin"
cp "$bin/scoopworks-preview" "$dir/bin/"
cp -rs "$(cd "$bin/assets" && pwd)" "$dir/bin/assets"
mkdir -p "$dir/bin/assets/Resources/Prefabs/Broken"
cat >"$dir/bin/assets/Resources/Prefabs/Broken/Panel.json" <<'JSON'
{ "name": "Panel", "components": [ { "type": "Image", "fields": { "color": 12 } } ] }
JSON
if "$dir/bin/scoopworks-preview" Prefabs/Broken/Panel --out "$dir/broken.png" 2>"$dir/err"; then
    echo "a template that does not build previewed with exit status 0"
    exit 1
fi
grep -q "key 'color'" "$dir/err" || { cat "$dir/err"; exit 1; }
