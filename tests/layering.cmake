# Fails when a source file includes a header from a layer above its own.
# Usage: cmake -DROOT=<source root> -P layering.cmake
# Each rule: a folder, then the folders its files must not include from.
set(rules
  "host:app,views,pools,model,l10n,main,tool"
  "l10n:app,views,pools,main,tool"
  "model:app,views,pools,main,tool"
  "pools:app,views,main,tool"
  "views:app,main,tool"
  "app:views,main,tool"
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
