# kivora_core_library(NAME SOURCES file... [DEPS target...])
# A core library from the files listed (relative to the calling folder).
function(kivora_core_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${KIVORA_SOURCE_ROOT})
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_libraries(${name} PUBLIC Qt6::Core nlohmann_json::nlohmann_json ${arg_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# kivora_ui_sources([CPP file...] [QML file...])
# Adds the listed files of the calling folder to the QML module "Kivora", which
# ui/CMakeLists.txt creates once every folder has named its files. The folder
# becomes an include folder of the module: the generated type registrations
# include headers by their bare names.
function(kivora_ui_sources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "CPP;QML")
  foreach(_f IN LISTS arg_CPP)
    set_property(GLOBAL APPEND PROPERTY KIVORA_UI_CPP ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  foreach(_f IN LISTS arg_QML)
    set_property(GLOBAL APPEND PROPERTY KIVORA_UI_QML ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KIVORA_UI_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# kivora_test(NAME MAIN SOURCES file... LIBS target...): one GoogleTest executable
# from the listed files of the calling folder's sub-folder.
function(kivora_test name main)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LIBS")
  add_executable(${name} ${arg_SOURCES} ${main})
  target_include_directories(${name} PRIVATE ${KIVORA_SOURCE_ROOT} ${KIVORA_SOURCE_ROOT}/tests)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  target_compile_definitions(${name} PRIVATE KIVORA_TEST_DATA="${KIVORA_SOURCE_ROOT}/tests/data")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8")
endfunction()
