# Fails when a source file includes a header from a layer above its own.
# Usage: cmake -DROOT=<source root> -P layering.cmake
# Each rule: a folder, then the folders its files must not include from.
# The frame (app) may include what the views declare for it; no view includes the frame.
cmake_policy(SET CMP0057 NEW)
set(rules
  "host:app,views,pools,print,model,l10n,main,tool"
  "l10n:app,views,pools,print,main,tool"
  "model:app,views,pools,print,main,tool"
  "pools:app,views,print,main,tool"
  "print:app,views,main,tool"
  "views:app,main,tool"
  "app:main,tool"
)
set(violations "")
set(checked 0)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," "|" forbidden "${forbidden}")
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden})/")
    foreach(line IN LISTS includes)
      file(RELATIVE_PATH rel "${ROOT}" "${file}")
      string(STRIP "${line}" line)
      list(APPEND violations "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source files found under ${ROOT}")
endif()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the layering:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files, no include from a layer above")

# The README's layout table names every source folder, and every folder it names exists.
file(STRINGS "${ROOT}/README.md" rows REGEX "^\\| `[a-z0-9_/]+/`")
set(named "")
foreach(row IN LISTS rows)
  string(REGEX MATCHALL "`[a-z0-9_/]+/`" cells "${row}")
  foreach(cell IN LISTS cells)
    string(REGEX REPLACE "`([a-z0-9_/]+)/`" "\\1" folder "${cell}")
    list(APPEND named "${folder}")
    if(NOT IS_DIRECTORY "${ROOT}/${folder}")
      list(APPEND violations "README layout names ${folder}/, which does not exist")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.h" "${ROOT}/*.qml")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|\\.|node_modules)")
    continue()
  endif()
  get_filename_component(folder "${source}" DIRECTORY)
  # A folder counts as named when it or one of its parents is in the table.
  set(found FALSE)
  set(probe "${folder}")
  while(probe AND NOT found)
    if(probe IN_LIST named)
      set(found TRUE)
    endif()
    get_filename_component(probe "${probe}" DIRECTORY)
  endwhile()
  if(NOT found)
    list(APPEND violations "${source}: its folder ${folder}/ is not in the README's layout table")
  endif()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layout:\n  ${text}")
endif()
message(STATUS "layout: the README's table names every source folder")
