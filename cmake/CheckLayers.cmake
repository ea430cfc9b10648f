# cmake -DROOT=<source tree> -P CheckLayers.cmake
#
# Each folder of TARVO_FOLDERS (as the top-level CMakeLists.txt of ROOT lists them) may use only
# the folders before it. Every file under src/<folder> is read: an include of a header of a later
# folder, or a CMakeLists.txt naming a library a later folder defines, is a breach. Each breach
# is printed on a line of its own; any breach fails the run.
# A file belongs to the longest listed folder its path starts with (reports/common, not
# reports); files outside every listed folder (src/app, src/main.cpp) use what they like. The
# tests are built after every library and may reach across folders (a folder's tests open the
# windows of later ones), so they are not read.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: ROOT is not set")
endif()

file(READ "${ROOT}/CMakeLists.txt" top)
string(REGEX MATCH "set\\(TARVO_FOLDERS([^)]*)\\)" found "${top}")
if(NOT found)
  message(FATAL_ERROR "CheckLayers: no set(TARVO_FOLDERS ...) in ${ROOT}/CMakeLists.txt")
endif()
string(REGEX REPLACE "#[^\n]*" "" listed "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[A-Za-z0-9_/]+" folders "${listed}")

# The listed folder `path` belongs to (longest prefix), as its place in the list; -1 for none.
function(folder_of path out_index out_name)
  set(best_index -1)
  set(best_name "")
  set(best_length 0)
  set(i 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_index ${i})
      set(best_name "${folder}")
      set(best_length ${length})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out_index} ${best_index} PARENT_SCOPE)
  set(${out_name} "${best_name}" PARENT_SCOPE)
endfunction()

# The libraries each listed folder defines.
set(i 0)
set(targets "")
foreach(folder IN LISTS folders)
  set(lists "${ROOT}/src/${folder}/CMakeLists.txt")
  if(EXISTS "${lists}")
    file(STRINGS "${lists}" defined REGEX "^[ \t]*(tarvo_library|add_library)[ \t]*\\(")
    foreach(line IN LISTS defined)
      string(REGEX REPLACE "^[ \t]*(tarvo_library|add_library)[ \t]*\\([ \t]*([A-Za-z0-9_]+).*$" "\\2" name "${line}")
      list(APPEND targets "${name}")
      set(target_index_${name} ${i})
      set(target_folder_${name} "${folder}")
    endforeach()
  endif()
  math(EXPR i "${i} + 1")
endforeach()

set(breaches 0)
foreach(top_dir IN ITEMS src)
  file(GLOB_RECURSE files RELATIVE "${ROOT}/${top_dir}" LIST_DIRECTORIES false
       "${ROOT}/${top_dir}/*.h" "${ROOT}/${top_dir}/*.cpp" "${ROOT}/${top_dir}/*.in"
       "${ROOT}/${top_dir}/CMakeLists.txt")
  list(SORT files)
  foreach(file IN LISTS files)
    folder_of("${file}" own own_name)
    if(own LESS 0)
      continue()
    endif()
    get_filename_component(base "${file}" NAME)
    if(base STREQUAL "CMakeLists.txt")
      file(STRINGS "${ROOT}/${top_dir}/${file}" lines)
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*$" "" line "${line}")
        string(REGEX MATCHALL "[A-Za-z0-9_]+" words "${line}")
        foreach(word IN LISTS words)
          if(DEFINED target_index_${word} AND target_index_${word} GREATER own)
            message("${top_dir}/${file} links ${word} (${target_folder_${word}} comes after ${own_name})")
            math(EXPR breaches "${breaches} + 1")
          endif()
        endforeach()
      endforeach()
    else()
      file(STRINGS "${ROOT}/${top_dir}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        folder_of("${header}" used used_name)
        if(used GREATER own)
          message("${top_dir}/${file} includes ${header} (${used_name} comes after ${own_name})")
          math(EXPR breaches "${breaches} + 1")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} use(s) of a later folder")
endif()
message("No folder uses a later one.")
