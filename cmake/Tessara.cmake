# Takes from the list named list_var the files below dir that match the
# patterns (in dir or in a folder below it).
function(tessara_leave_out list_var dir)
  set(_list ${${list_var}})
  foreach(_pattern ${ARGN})
    file(GLOB_RECURSE _out CONFIGURE_DEPENDS "${dir}/${_pattern}")
    if(_out)
      list(REMOVE_ITEM _list ${_out})
    endif()
  endforeach()
  set(${list_var} ${_list} PARENT_SCOPE)
endfunction()

# One static library per subsystem folder: every .cpp/.h below the folder,
# except the folders of executables and those named after EXCLUDING,
# belongs to it: tessara_subsystem_library(name dir libs... [EXCLUDING folders...]).
function(tessara_subsystem_library name dir)
  cmake_parse_arguments(A "" "" "EXCLUDING" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
  list(TRANSFORM A_EXCLUDING APPEND "/*")
  tessara_leave_out(_src ${dir} ${A_EXCLUDING})
  add_library(${name} STATIC ${_src} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${A_UNPARSED_ARGUMENTS})
endfunction()

# A library of several folders (the report frame and the report definitions,
# which share one library above the report engine).
function(tessara_folders_library name)
  cmake_parse_arguments(A "" "" "FOLDERS;LIBS" ${ARGN})
  set(_src "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  foreach(_d ${A_FOLDERS})
    file(GLOB_RECURSE _f CONFIGURE_DEPENDS "${_d}/*.cpp" "${_d}/*.h" "${_d}/*.qrc")
    list(APPEND _src ${_f})
  endforeach()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# The libraries one test program links in place of its folder's, named
# before the folder's tessara_add_tests: tessara_test_libs(<prefix>_<test> libs...).
function(tessara_test_libs target)
  set_property(GLOBAL PROPERTY TESSARA_TEST_LIBS_${target} ${ARGN})
endfunction()

# Every tests/<folder>/test_*.cpp is one QtTest executable, run headless. It
# links the test support and the libraries it tests: LIBS for the folder, or
# its own from tessara_test_libs. Its target is <PREFIX>_<test>, the prefix
# being the folder's name unless given. Tests whose file matches a pattern
# after LEAVING_OUT are not built.
function(tessara_add_tests dir)
  cmake_parse_arguments(A "" "PREFIX" "LIBS;LEAVING_OUT" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS "${dir}/test_*.cpp")
  tessara_leave_out(_tests ${dir} ${A_LEAVING_OUT})
  if(A_PREFIX)
    set(_folder ${A_PREFIX})
  else()
    get_filename_component(_folder ${dir} NAME)
  endif()
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    set(_target "${_folder}_${_name}")
    get_property(_libs GLOBAL PROPERTY TESSARA_TEST_LIBS_${_target})
    if(NOT _libs)
      set(_libs ${A_LIBS})
    endif()
    add_executable(${_target} ${_t})
    target_link_libraries(${_target} PRIVATE tessara_testsupport ${_libs})
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSARA_SCHEMA_DIR=${TESSARA_SCHEMA_DIR};QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 300)
  endforeach()
endfunction()

# The desktop that the keyboard tests and the typing benchmark run on (Xvfb,
# openbox, xdotool, ibus): a library of its own, made by whichever of them
# is built first, so that the benchmarks build without the tests. It stays
# beside the test support, whose include path it keeps.
function(tessara_xdesktop_library)
  if(TARGET tessara_xdesktop)
    return()
  endif()
  set(_dir "${CMAKE_SOURCE_DIR}/tests/support")
  add_library(tessara_xdesktop STATIC "${_dir}/XDesktop.cpp" "${_dir}/XDesktop.h"
              "${_dir}/OpenboxConfig.cpp" "${_dir}/OpenboxConfig.h"
              "${_dir}/WindowManagerHold.cpp" "${_dir}/WindowManagerHold.h")
  target_include_directories(tessara_xdesktop PUBLIC "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(tessara_xdesktop PUBLIC tessara_platform Qt6::Test PkgConfig::XCB)
endfunction()
