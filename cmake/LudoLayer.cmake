# ludo_layer(<name> DEPS <libs...>)
# One library per source folder, made of every .cpp in it: static, or shared with
# LUDO_SHARED_LAYERS (the debug builds, where each of the three dozen test programs would
# otherwise carry its own copy of the app's code and debug information). A folder with no
# sources yet becomes an interface library so dependants still link.
function(ludo_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} ${LUDO_LAYER_KIND} ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ludo_warnings)
    ludo_layer_compile(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# ludo_layer_compile(<target>)
# How a layer is compiled. Its files are compiled together as one translation unit unless
# LUDO_UNITY is off: nearly all of a file's time went to the headers and the inline code of
# nlohmann/json, SDL and the standard library that every file of the layer compiled again, so
# this cuts a clean build of the layers to about a third. Names at file scope, in an anonymous
# namespace too, must then differ between the files of one layer. A file with
# SKIP_UNITY_BUILD_INCLUSION (src/net/socketio.cpp) compiles on its own. With LUDO_LAYER_PCH
# every file starts from the precompiled headers of the top CMakeLists.txt.
function(ludo_layer_compile target)
  ludo_unity(${target} ludo_layer_pch)
endfunction()

# ludo_unity(<target> <pch target>)
# The target's files as one translation unit (LUDO_UNITY), from the precompiled headers of the
# other target when it exists.
function(ludo_unity target pch)
  if(LUDO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # GCC takes the files as headers included by the generated one and warns of types from
    # their anonymous namespaces in classes that are not.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# ludo_test(<name> LABELS <labels...> LIBS <libs...> SOURCES <files...> [TIMEOUT s])
# A GoogleTest executable whose cases are registered with ctest one by one.
# Tests that need the backend's fixed ports listen on a loopback address of
# their own process (tests/support/loopback.h) and run side by side.
function(ludo_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main ludo_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  ludo_test_program(${name})
  set(props LABELS "${T_LABELS}")
  # Seconds; without it ctest's own limit holds.
  if(T_TIMEOUT)
    list(APPEND props TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ${props} ENVIRONMENT "LUDO_BINARY_DIR=${PROJECT_BINARY_DIR}")
  # Only one variable fits through the discovered-test properties; tests run in the source
  # directory, so the source tree is "." to them.
endfunction()

# ludo_test_program(<target>)
# How a test executable is compiled. Its sources are compiled together as one translation unit
# unless LUDO_UNITY is off: most of a test file's compile time goes to the headers it shares with
# its neighbours (gtest, nlohmann/json, the engine), so this about halves a clean build. Names at
# file scope, in an anonymous namespace too, must then differ between the files of one program.
# With LUDO_TEST_PCH it uses the precompiled headers of tests/CMakeLists.txt. Every test program
# fails the running test on a failed ENG_CHECK (tests/support/check_failures.cpp).
function(ludo_test_program target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/check_failures.cpp)
  ludo_unity(${target} ludo_test_pch)
endfunction()
