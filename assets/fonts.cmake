# The game's fonts, taken from Debian's Noto packages at build time and put
# under <assets>/Fonts/ with a list (fonts.json) that says which file and face
# each family uses and the fallback chain of every language. The game never
# looks at the system's fonts while it runs.
#
# The CJK collections are 19-20 MB each; the game only ever draws the
# characters of its text table, so when fontTools' pyftsubset is there each
# CJK face the game uses (SC, JP, KR) is cut down to those characters plus
# ASCII and the common punctuation blocks, about 0.3 MB a face. Without it the
# whole collections are copied and the list points at the face index inside
# them. Latin/Cyrillic and Arabic fonts are small and copied whole, so any
# text the game builds at run time in those scripts still draws.

set(SW_FONT_OUT ${SW_ASSET_OUT}/Fonts)
set(SW_FONT_SOURCE_DIRS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto)
option(SW_SUBSET_FONTS "Cut the CJK fonts down to the characters of the text table" ON)

function(sw_find_font var name)
  # The build machine's fonts, also when cross-compiling: never the sysroot's.
  find_file(${var} ${name} PATHS ${SW_FONT_SOURCE_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "Font ${name} not found in ${SW_FONT_SOURCE_DIRS}: "
                        "run tools/install-deps.sh (fonts-noto-core, fonts-noto-cjk)")
  endif()
endfunction()

function(sw_copy_font src name)
  set(dst ${SW_FONT_OUT}/${name})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SW_FONT_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Copying font ${name}")
  set(SW_FONT_FILES ${SW_FONT_FILES} ${dst} PARENT_SCOPE)
endfunction()

sw_find_font(SW_FONT_LATIN_REGULAR NotoSans-Regular.ttf)
sw_find_font(SW_FONT_LATIN_BOLD NotoSans-Bold.ttf)
sw_find_font(SW_FONT_ARABIC_REGULAR NotoSansArabic-Regular.ttf)
sw_find_font(SW_FONT_ARABIC_BOLD NotoSansArabic-Bold.ttf)
sw_find_font(SW_FONT_CJK_REGULAR NotoSansCJK-Regular.ttc)
sw_find_font(SW_FONT_CJK_BOLD NotoSansCJK-Bold.ttc)

sw_copy_font(${SW_FONT_LATIN_REGULAR} NotoSans-Regular.ttf)
sw_copy_font(${SW_FONT_LATIN_BOLD} NotoSans-Bold.ttf)
sw_copy_font(${SW_FONT_ARABIC_REGULAR} NotoSansArabic-Regular.ttf)
sw_copy_font(${SW_FONT_ARABIC_BOLD} NotoSansArabic-Bold.ttf)

# Face order inside NotoSansCJK-*.ttc (fc-scan): 0 JP, 1 KR, 2 SC, 3 TC, 4 HK.
set(SW_CJK_FACES "sc|2" "jp|0" "kr|1")
set(SW_FONT_TEXT ${CMAKE_CURRENT_SOURCE_DIR}/tables/language.csv)
# Texts shown as they stand in every language, outside the table: the
# language panel names each language in its own script.
set(SW_FONT_FIXED_TEXT ${CMAKE_CURRENT_SOURCE_DIR}/tables/fixed-texts.txt)
# ASCII, Latin-1, general punctuation, CJK symbols and punctuation, fullwidth
# ASCII: what formatted numbers and stray punctuation may need. All name
# entries stay, the licence and its URL among them.
set(SW_FONT_KEEP_RANGES "U+0020-007E,U+00A0-00FF,U+2000-206F,U+3000-303F,U+FF01-FF5E")

# A program of the build machine, like the asset tools.
find_program(SW_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
set(SW_CJK_JSON)
if(SW_SUBSET_FONTS AND SW_PYFTSUBSET)
  message(STATUS "Fonts: CJK faces cut down to the text table with ${SW_PYFTSUBSET}")
  foreach(entry ${SW_CJK_FACES})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 region)
    list(GET parts 1 index)
    string(TOUPPER ${region} REGION)
    set(weight_json)
    foreach(weight Regular Bold)
      string(TOUPPER ${weight} W)
      set(name NotoSansCJK${region}-${weight}.otf)
      set(dst ${SW_FONT_OUT}/${name})
      add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SW_FONT_OUT}
        COMMAND ${SW_PYFTSUBSET} ${SW_FONT_CJK_${W}} --font-number=${index}
                --text-file=${SW_FONT_TEXT} --text-file=${SW_FONT_FIXED_TEXT} --unicodes=${SW_FONT_KEEP_RANGES}
                "--name-IDs=*" --output-file=${dst}
        DEPENDS ${SW_FONT_CJK_${W}} ${SW_FONT_TEXT} ${SW_FONT_FIXED_TEXT}
        COMMENT "Cutting font ${name} down to the text table"
        VERBATIM)
      list(APPEND SW_FONT_FILES ${dst})
      string(TOLOWER ${weight} w)
      list(APPEND weight_json "\"${w}\": {\"file\": \"${name}\", \"index\": 0}")
    endforeach()
    list(JOIN weight_json ", " weight_json)
    list(APPEND SW_CJK_JSON
      "    \"cjk-${region}\": {\"name\": \"Noto Sans CJK ${REGION}\", ${weight_json}}")
  endforeach()
else()
  message(STATUS "Fonts: copying the whole CJK collections (no pyftsubset)")
  sw_copy_font(${SW_FONT_CJK_REGULAR} NotoSansCJK-Regular.ttc)
  sw_copy_font(${SW_FONT_CJK_BOLD} NotoSansCJK-Bold.ttc)
  foreach(entry ${SW_CJK_FACES})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 region)
    list(GET parts 1 index)
    string(TOUPPER ${region} REGION)
    list(APPEND SW_CJK_JSON
      "    \"cjk-${region}\": {\"name\": \"Noto Sans CJK ${REGION}\", \"regular\": {\"file\": \"NotoSansCJK-Regular.ttc\", \"index\": ${index}}, \"bold\": {\"file\": \"NotoSansCJK-Bold.ttc\", \"index\": ${index}}}")
  endforeach()
endif()
list(JOIN SW_CJK_JSON ",\n" SW_CJK_JSON)

# Language order is the game's language index. Each chain starts with the
# language's own face; the rest are there so a stray character of another
# script still draws. Lines are 1.25 em apart (the art direction's line
# height), the faces' ascender and descender scaled to it; Arabic letters reach
# 1.09 em above and 0.49 em below the baseline in the table's texts, so Arabic
# lines get a 1.6 em box of their own instead of the font's 2.11 em, which
# makes room for mark stacks the game never uses. A test checks that the
# table's ink stays inside every language's line box.
set(SW_FONTS_JSON [=[{
  "lineHeight": 1.25,
  "families": {
    "latin": {"name": "Noto Sans", "regular": {"file": "NotoSans-Regular.ttf", "index": 0}, "bold": {"file": "NotoSans-Bold.ttf", "index": 0}},
    "arabic": {"name": "Noto Sans Arabic", "regular": {"file": "NotoSansArabic-Regular.ttf", "index": 0}, "bold": {"file": "NotoSansArabic-Bold.ttf", "index": 0}},
@SW_CJK_JSON@
  },
  "languages": [
    {"name": "Chinese", "tag": "zh-Hans", "direction": "ltr", "fallback": ["cjk-sc", "latin", "arabic"]},
    {"name": "English", "tag": "en", "direction": "ltr", "fallback": ["latin", "cjk-sc", "arabic"]},
    {"name": "Japanese", "tag": "ja", "direction": "ltr", "fallback": ["cjk-jp", "latin", "arabic"]},
    {"name": "Korean", "tag": "ko", "direction": "ltr", "fallback": ["cjk-kr", "latin", "arabic"]},
    {"name": "German", "tag": "de", "direction": "ltr", "fallback": ["latin", "cjk-sc", "arabic"]},
    {"name": "French", "tag": "fr", "direction": "ltr", "fallback": ["latin", "cjk-sc", "arabic"]},
    {"name": "Dutch", "tag": "nl", "direction": "ltr", "fallback": ["latin", "cjk-sc", "arabic"]},
    {"name": "Arabic", "tag": "ar", "direction": "rtl", "fallback": ["arabic", "latin", "cjk-sc"],
     "lineMetrics": {"ascender": 1.1, "descender": 0.5}},
    {"name": "Russian", "tag": "ru", "direction": "ltr", "fallback": ["latin", "cjk-sc", "arabic"]}
  ]
}
]=])
set(SW_FONTS_JSON_STAGE ${CMAKE_CURRENT_BINARY_DIR}/fonts.json)
file(CONFIGURE OUTPUT ${SW_FONTS_JSON_STAGE} CONTENT "${SW_FONTS_JSON}" @ONLY)
add_custom_command(OUTPUT ${SW_FONT_OUT}/fonts.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SW_FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SW_FONTS_JSON_STAGE} ${SW_FONT_OUT}/fonts.json
  DEPENDS ${SW_FONTS_JSON_STAGE})
list(APPEND SW_FONT_FILES ${SW_FONT_OUT}/fonts.json)

# The Noto fonts are under the SIL Open Font License 1.1, which asks that the
# licence travels with the fonts; Debian's copyright files carry its full text.
foreach(pkg fonts-noto-core fonts-noto-cjk)
  set(src /usr/share/doc/${pkg}/copyright)
  if(EXISTS ${src})
    set(dst ${SW_FONT_OUT}/LICENSE-${pkg}.txt)
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SW_FONT_OUT}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
      DEPENDS ${src})
    list(APPEND SW_FONT_FILES ${dst})
  else()
    message(WARNING "${src} is missing: the font licence will not be shipped")
  endif()
endforeach()
