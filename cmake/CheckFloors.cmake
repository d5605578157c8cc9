# Keeps the floors of src/ pointing down: a file includes only its own folder's files or those of
# a floor below it, and no core file includes a window file. Run at every build (cmake -P) with
# SOURCE_DIR set to src/; lists every include that breaks the rule and fails.
#
# Floors, from the ground up (folders on one floor do not include each other):
#   1 app        settings, suite folders, database layer, text helpers, messages as values
#   2 data       in-memory tables, data packets, filter expressions, saved changes
#   3 printing   report descriptions, display formats, running totals
#   4 frames     the shared window frames and the report layer's rendering (gui)
#   5 export mapping people reports tools   the features, each a core part and a gui/ folder
#   6 demo       the demo workspace, made of every feature's files
#   7 cli shell  the sigfis command; the desktop program's start-up, main window, tours
set(floor_app 1)
set(floor_data 2)
set(floor_printing 3)
set(floor_frames 4)
set(floor_export 5)
set(floor_mapping 5)
set(floor_people 5)
set(floor_reports 5)
set(floor_tools 5)
set(floor_demo 6)
set(floor_cli 7)
set(floor_shell 7)

function(is_window_file path out)
  if(path MATCHES "^(frames|shell)/" OR path MATCHES "/gui/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(broken)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED floor_${folder})
    list(APPEND broken "${source}: the folder ${folder}/ has no floor in cmake/CheckFloors.cmake")
    continue()
  endif()
  is_window_file("${source}" source_is_window)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" target_folder "${target}")
    if(NOT DEFINED floor_${target_folder})
      continue() # not one of ours (a system or library header)
    endif()
    is_window_file("${target}" target_is_window)
    if(target_is_window AND NOT source_is_window)
      list(APPEND broken "${source} -> ${target}: a core file includes a window file")
    elseif(NOT target_folder STREQUAL folder AND
           NOT floor_${target_folder} LESS floor_${folder})
      list(APPEND broken "${source} -> ${target}: ${folder}/ (floor ${floor_${folder}}) may only include floors below it")
    endif()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Includes that do not point down:\n  ${text}")
endif()
