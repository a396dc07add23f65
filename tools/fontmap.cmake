# Writes the font map the game reads: one line per font name it asks for, NAME<TAB>PATH<TAB>FACE_INDEX.
# A file in FONT_DIR named like the font (exactly, or with .ttf/.ttc/.otf added) wins; otherwise fontconfig
# picks an installed font that covers the language the name is used for.
#   cmake -DOUT=fontmap.txt -DFONT_DIR=resources/fonts -DFC_MATCH=/usr/bin/fc-match -P fontmap.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required OUT FONT_DIR FC_MATCH)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "fontmap.cmake needs -D${required}=...")
  endif()
endforeach()

# name | fontconfig pattern | language the font must cover | what to install when nothing does
# The game's own face is a heavy, rounded cartoon one: the bold weight of the installed CJK font comes closest
# (a regular weight looks thin beside the lettering drawn in the art), and a regular one still serves.
# The Latin names ask for the face the set-up installs, not for the name itself: fontconfig answers "Arial"
# with whichever look-alike some other package brought (a browser brings one), and the game would look
# different from machine to machine.
# "en:NAME" is the face NAME stands for when the game speaks English: a rounded heavy Latin face (narrow
# enough for English to fit where the Chinese did), so that
# English is never set in the CJK face's Latin letters.
# A pattern that names a family takes only that family: fontconfig answers a missing one with whatever it
# has, and the game must fail to build rather than look different.
set(FONT_WISHES
    "fzktjt.ttf|:lang=zh-cn:weight=bold|zh-cn|fonts-noto-cjk"
    "en:fzktjt.ttf|Dosis:weight=extrabold|en|fonts-dosis"
    "Arial|DejaVu Sans|en|fonts-dejavu-core"
    "MarkerFelt-Thin|DejaVu Sans|en|fonts-dejavu-core")

function(find_local_font name result)
  foreach(candidate "${name}" "${name}.ttf" "${name}.ttc" "${name}.otf")
    if(EXISTS "${FONT_DIR}/${candidate}" AND NOT IS_DIRECTORY "${FONT_DIR}/${candidate}")
      set(${result} "${FONT_DIR}/${candidate}\t0" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

# The first font in fontconfig's ranking for the pattern that FreeType can open and that covers the language;
# fc-match alone would answer a Latin font for Chinese when no CJK font is installed.
function(match_system_font pattern language result)
  string(REGEX MATCH "^[^:]+" family "${pattern}")
  execute_process(COMMAND "${FC_MATCH}" -s -f "%{file}\t%{index}\t|%{lang}|\t|%{family}|\n" "${pattern}"
                  OUTPUT_VARIABLE ranking RESULT_VARIABLE status ERROR_QUIET)
  set(${result} "" PARENT_SCOPE)
  if(NOT status EQUAL 0)
    return()
  endif()
  string(REPLACE ";" "\\;" ranking "${ranking}")
  string(REPLACE "\n" ";" ranking "${ranking}")
  foreach(line IN LISTS ranking)
    if(line MATCHES "^([^\t]+)\t([0-9]+)\t([^\t]*)\t(.*)$")
      set(file "${CMAKE_MATCH_1}")
      set(index "${CMAKE_MATCH_2}")
      set(languages "${CMAKE_MATCH_3}")
      string(REPLACE "," "|" families "${CMAKE_MATCH_4}")
      string(TOLOWER "${file}" lower)
      set(family_fits TRUE)
      if(family AND NOT families MATCHES "\\|${family}\\|")
        set(family_fits FALSE)
      endif()
      if(family_fits AND lower MATCHES "\\.(ttf|ttc|otf|otc)$" AND languages MATCHES "\\|${language}\\|")
        set(${result} "${file}\t${index}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

set(fontmap "")
foreach(wish IN LISTS FONT_WISHES)
  string(REPLACE "|" ";" fields "${wish}")
  list(GET fields 0 name)
  list(GET fields 1 pattern)
  list(GET fields 2 language)
  list(GET fields 3 package)
  find_local_font("${name}" found)
  if(NOT found)
    match_system_font("${pattern}" "${language}" found)
  endif()
  if(NOT found)
    message(FATAL_ERROR "fontmap: no installed font covers '${language}' for the game's font \"${name}\"; "
                        "install the Debian package ${package} or put a font file named ${name} in ${FONT_DIR}")
  endif()
  string(APPEND fontmap "${name}\t${found}\n")
endforeach()

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(WRITE "${OUT}.tmp" "${fontmap}")
file(RENAME "${OUT}.tmp" "${OUT}")
