# Compiler settings and the helpers every CMakeLists.txt of the tree uses:
#   lm_library(name PORTABLE|WINDOWS SOURCES ... [DEPS ...])
#   lm_test(name PORTABLE|WINDOWS SOURCES ... [DEPS ...])
#   lm_benchmark(name SOURCES ... [DEPS ...])
#   lm_fuzz(name SOURCES ... [DEPS ...] CORPUS folder)
# A PORTABLE library or test is built in every configuration; a WINDOWS one
# only in the mingw builds.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(LM_CCACHE ccache)
if(LM_CCACHE)
  # The precompiled headers below are fresh files that every unit includes:
  # the cache takes them by their content, not their time stamps. Hashing that
  # content for every unit cost more than a Windows unit's parsing saved (a
  # header of <windows.h> and GoogleTest is 170 MB: 1.2 s of a hit, 2 s of a
  # miss); the inode cache keeps each file's hash by its inode, size and time,
  # so a header is hashed once per build. The depend mode takes a unit's headers
  # from the compiler's own dependency file (-MD, which every unit here has)
  # instead of running the preprocessor first: a tenth of a Windows unit's miss.
  set(LM_CCACHE_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                         CCACHE_INODECACHE=1 CCACHE_DEPEND=1 ${LM_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${LM_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LM_CCACHE_LAUNCHER})
endif()

if(WIN32)
  set(LM_WINDOWS ON)
else()
  set(LM_WINDOWS OFF)
endif()

add_library(lm_options INTERFACE)
target_include_directories(lm_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# -Woverloaded-virtual: a member that differs from a base's virtual only in
# its const or its parameters hides it instead of overriding it, so calls
# through the base miss it (g++ and clang alike).
# -Wsuggest-override: a member that overrides a base's virtual says so. One that
# overrides by its name alone changes what the base's own calls reach without a
# word (a list's wheel handler once took the framework's and called itself).
target_compile_options(lm_options INTERFACE -Wall -Wextra -Woverloaded-virtual -Wsuggest-override)
# Warnings are errors in CI; developers' builds make them errors too, so that
# nothing reaches CI that it would refuse (LM_WERROR=OFF to look past them).
option(LM_WERROR "Treat warnings as errors" ON)
# The release benchmark build (-O3) is left out: GCC 12 gives false overlap
# warnings from inlined std::string code there.
if((DEFINED ENV{CI} OR LM_WERROR) AND NOT LM_BENCH)
  target_compile_options(lm_options INTERFACE -Werror)
endif()

if(LM_WINDOWS)
  # UNICODE everywhere: the program calls the W functions only.
  target_compile_definitions(lm_options INTERFACE UNICODE _UNICODE
                                                  NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # The .exe runs with no DLL beside it.
  target_link_options(lm_options INTERFACE -static -static-libgcc -static-libstdc++)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "X86")
    # The i686 ABI only guarantees 4-byte stack alignment; SSE code needs 16.
    target_compile_options(lm_options INTERFACE -msse2 -mstackrealign)
  else()
    # win64 links its three hundred test programs and the program by LLVM's
    # linker (scripts/setup.sh installs lld): a window test's link takes a
    # quarter of GNU ld's time. The mingw GCC driver always runs the ld it was
    # built with (-fuse-ld=lld is ignored), so a file of driver settings puts a
    # wrapper in collect2's place. win32 links only what ships, with GNU ld: the same
    # linker as before for a program no test runs. LM_MINGW_LLD=OFF goes without.
    option(LM_MINGW_LLD "Link the win64 programs by LLVM's linker" ON)
    find_program(LM_LD_LLD ld.lld)
    if(LM_MINGW_LLD AND LM_LD_LLD)
      set(LM_LLD_DRIVER ${CMAKE_BINARY_DIR}/mingw-lld-driver.txt)
      file(WRITE ${LM_LLD_DRIVER} "*linker:\n${PROJECT_SOURCE_DIR}/cmake/mingw-lld.sh\n\n")
      target_link_options(lm_options INTERFACE -specs=${LM_LLD_DRIVER})
    endif()
  endif()
  # Image libraries cross-built by scripts/build-deps.sh, as static imported
  # targets lm::jpeg, lm::png, lm::gif and lm::deflate; zlib is Debian's mingw package.
  set(LM_DEPS_PREFIX "" CACHE PATH "Prefix of the cross-built image libraries")
  # zlib by its static archive: FindZLIB prefers the import library of
  # zlib1.dll, a DLL that Windows does not have (-static does not change what
  # an import library links to). win64.check_imports reads what every shipped
  # program imports.
  find_library(LM_ZLIB_LIB NAMES libz.a REQUIRED)
  find_path(LM_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
  set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${LM_ZLIB_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_ZLIB_INCLUDE})
  foreach(lib jpeg png16 gif deflate)
    find_library(LM_${lib}_LIB NAMES lib${lib}.a PATHS ${LM_DEPS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  endforeach()
  add_library(lm::jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(lm::jpeg PROPERTIES IMPORTED_LOCATION ${LM_jpeg_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_DEPS_PREFIX}/include)
  add_library(lm::png STATIC IMPORTED GLOBAL)
  set_target_properties(lm::png PROPERTIES IMPORTED_LOCATION ${LM_png16_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_DEPS_PREFIX}/include
                        INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  add_library(lm::gif STATIC IMPORTED GLOBAL)
  set_target_properties(lm::gif PROPERTIES IMPORTED_LOCATION ${LM_gif_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_DEPS_PREFIX}/include)
  add_library(lm::deflate STATIC IMPORTED GLOBAL)
  set_target_properties(lm::deflate PROPERTIES IMPORTED_LOCATION ${LM_deflate_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_DEPS_PREFIX}/include)
else()
  # The image libraries of the build machine (Debian's libpng-dev and
  # libgif-dev), under the same names as the cross-built ones.
  find_package(PNG REQUIRED)
  add_library(lm::png ALIAS PNG::PNG)
  find_path(LM_GIF_INCLUDE gif_lib.h REQUIRED)
  find_library(LM_GIF_LIB NAMES gif REQUIRED)
  add_library(lm::gif UNKNOWN IMPORTED GLOBAL)
  set_target_properties(lm::gif PROPERTIES IMPORTED_LOCATION ${LM_GIF_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${LM_GIF_INCLUDE})
  # libdeflate from Debian (libdeflate-dev), the version the mingw builds are
  # cross-built from, so that both write the same PNG bytes.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LM_LIBDEFLATE REQUIRED IMPORTED_TARGET GLOBAL libdeflate)
  add_library(lm::deflate ALIAS PkgConfig::LM_LIBDEFLATE)
  if(LM_BENCH)
    set(LM_SANITIZE OFF)
  endif()
  if(LM_SANITIZE)
    target_compile_options(lm_options INTERFACE -fsanitize=address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(lm_options INTERFACE -fsanitize=address,undefined)
  endif()
  # Each sanitized test program carries the libraries it links: dropping the
  # sections nothing uses (and position-independent code) makes a full build
  # need a third less disk.
  target_compile_options(lm_options INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(lm_options INTERFACE -no-pie -Wl,--gc-sections)
  # LLVM's linker links the sanitized test programs in two thirds of the time
  # of the default one (scripts/setup.sh installs it); the mingw drivers keep theirs.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld LM_HAS_LLD)
  if(LM_HAS_LLD)
    target_link_options(lm_options INTERFACE -fuse-ld=lld)
  endif()
  if(LM_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The fuzzers steer by the coverage of all of the program's code.
    target_compile_options(lm_options INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()

find_package(Threads REQUIRED)
target_link_libraries(lm_options INTERFACE Threads::Threads)

# The optimisation of test sources and GoogleTest: none on the host, where it
# is cheapest to compile. The mingw linker looks an object's sections up one
# by one, so the thousands of COMDAT sections an unoptimised C++ object holds
# (one per inline function, with its unwind tables) make each link quadratic:
# -Og compiles as fast as -O0 there, emits a third of the sections and links
# in a third of the time.
if(LM_WINDOWS)
  set(LM_TEST_OPTIMIZE -Og)
else()
  set(LM_TEST_OPTIMIZE -O0)
endif()

function(_lm_wanted out)
  cmake_parse_arguments(A "PORTABLE;WINDOWS" "" "" ${ARGN})
  if(A_WINDOWS AND NOT LM_WINDOWS)
    set(${out} OFF PARENT_SCOPE)
  elseif(NOT A_WINDOWS AND NOT A_PORTABLE)
    message(FATAL_ERROR "say PORTABLE or WINDOWS")
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

# Precompiled headers. Most of a unit's compile time is parsing the system
# headers (<windows.h> alone is as much as the standard library), so each
# configuration parses them once per kind of unit: the standard library for a
# portable unit, with <windows.h> for a Windows one, with GoogleTest for a
# test. Only the system's headers go in (<windows.h> through the lowest layer's
# WinPlatform.h): a unit still includes what it uses of the tree, so the layer
# check sees every edge. -DLM_PCH=OFF builds without them.
option(LM_PCH "Precompile the system headers" ON)
set(LM_PCH_STD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
               <memory> <set> <stdexcept> <string> <vector>)
# <windows.h> as the Windows units take it (WinPlatform.h, its clashing macros undone), so
# that every header after it reads the runtime's names as the tree's own headers do.
set(LM_PCH_WIN ${LM_PCH_STD} ${PROJECT_SOURCE_DIR}/src/framework/runtime/win/WinPlatform.h)
if(LM_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang stamps a precompiled header with its time, which the compiler cache
  # would take for a change: leave the stamp out so the cache can hit.
  target_compile_options(lm_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
endif()

# _lm_pch_target(out KIND): the target whose precompiled header a target of
# KIND (portable, windows, portable_test, windows_test) reuses; made on first
# use with the flags of that kind.
function(_lm_pch_target out kind)
  set(${out} "" PARENT_SCOPE)
  if(NOT LM_PCH OR LM_FUZZ)
    return()
  endif()
  set(pch lm_pch_${kind})
  if(NOT TARGET ${pch})
    if(kind MATCHES "^windows")
      set(headers ${LM_PCH_WIN})
    else()
      set(headers ${LM_PCH_STD})
    endif()
    add_library(${pch} STATIC ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp)
    set_target_properties(${pch} PROPERTIES EXCLUDE_FROM_ALL ON)
    if(kind MATCHES "_test$")
      list(APPEND headers <gtest/gtest.h>)
      target_link_libraries(${pch} PRIVATE lm_options gtest)
      target_include_directories(${pch} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_compile_options(${pch} PRIVATE -Wno-dangling-else ${LM_TEST_UNITY_FLAGS} ${LM_TEST_OPTIMIZE})
    else()
      target_link_libraries(${pch} PRIVATE lm_options)
    endif()
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# Unity builds. A library unit spends most of its compile time parsing the
# tree's headers it shares with the units beside it, so the units of a library
# are compiled LM_UNITY_BATCH at a time, each batch one unit that includes
# them (its headers parsed once). A test or fuzz program is one unit: its
# sources with the start-up or replay unit every program carries, which alone
# cost a compile that was mostly loading the precompiled header. A unit that
# clashes with another of its target (a static helper or anonymous-namespace
# name alike in both) is kept out of the batches by its CMakeLists.txt
# (lm_unity_skip). -DLM_UNITY=OFF compiles every unit on its own.
option(LM_UNITY "Compile the units of a target in batches" ON)
set(LM_UNITY_BATCH 8 CACHE STRING "Units of a library compiled as one")
function(_lm_unity name batch)
  if(LM_UNITY AND NOT LM_FUZZ)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()
# GCC takes a class defined in an included file for a header's, and warns when
# it uses a type of the anonymous namespace (as GoogleTest's test classes of a
# fixture there do): a test's source is included by its program's unit alone,
# so the warning is off for the tests (and their precompiled header, whose flags match).
if(LM_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(LM_TEST_UNITY_FLAGS -Wno-subobject-linkage)
else()
  set(LM_TEST_UNITY_FLAGS)
endif()

# A unit of one instruction set (_SSE2, _AVX2) switches the compiler's target
# for its code: alone, nothing of a unit beside it is compiled for that target
# (and its helpers, alike in each set's unit, stay apart).
function(_lm_unity_simd name)
  get_target_property(sources ${name} SOURCES)
  foreach(src IN LISTS sources)
    if(src MATCHES "_(SSE2|AVX2)\\.cpp$")
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# lm_unity_skip(source...): compile these units of the current folder on their own.
function(lm_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(lm_library name)
  cmake_parse_arguments(A "PORTABLE;WINDOWS" "" "SOURCES;DEPS" ${ARGN})
  if(A_WINDOWS)
    _lm_wanted(want WINDOWS)
    set(kind windows)
  else()
    _lm_wanted(want PORTABLE)
    set(kind portable)
  endif()
  if(NOT want)
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC lm_options ${A_DEPS})
  _lm_unity(${name} ${LM_UNITY_BATCH})
  # Once the folder has added all of the library's sources (target_sources too).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _lm_unity_simd [[${name}]])")
  _lm_pch_target(pch ${kind})
  if(pch)
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
endfunction()

# A library with start-up work (an install procedure) tells the start-up of a
# test or benchmark program (tests/TestStartup.cpp) that it is linked: the
# definition reaches only programs marked LM_STARTUP, so the libraries above
# it compile with the same flags as before.
function(lm_startup_flag library definition)
  if(TARGET ${library})
    target_compile_definitions(${library} INTERFACE $<$<BOOL:$<TARGET_PROPERTY:LM_STARTUP>>:${definition}>)
  endif()
endfunction()

# A test's sources reuse the precompiled header of test units (compiled with
# the tests' flags; an OPTIMIZED test keeps the configuration's and parses its own).
function(_lm_test_pch name windows)
  if(windows)
    _lm_pch_target(pch windows_test)
  else()
    _lm_pch_target(pch portable_test)
  endif()
  if(pch)
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
endfunction()

function(lm_test name)
  cmake_parse_arguments(A "PORTABLE;WINDOWS;OPTIMIZED;WITHOUT_STARTUP" "SHARDS" "SOURCES;DEPS" ${ARGN})
  # WITHOUT_STARTUP: the program installs none of its libraries (a test of
  # what they do when the program forgot to).
  set(startup ON)
  if(A_WITHOUT_STARTUP)
    set(startup OFF)
  endif()
  if(LM_BENCH)
    return()
  endif()
  if(A_WINDOWS)
    _lm_wanted(want WINDOWS)
  else()
    _lm_wanted(want PORTABLE)
  endif()
  if(NOT want)
    return()
  endif()
  if(LM_CONFIG STREQUAL "win32")
    # Compiled on request (LM_ONLY), never run: this machine cannot execute 32-bit code.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestStartup.cpp)
    set_target_properties(${name} PROPERTIES LM_STARTUP ${startup})
    target_link_libraries(${name} PRIVATE lm_options lm_testmain ${A_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    _lm_unity(${name} 0)
    # GCC 12 for i686 reports locals read inside std::function lambdas as
    # dangling pointers (a false positive that x86_64 does not show).
    target_compile_options(${name} PRIVATE -Wno-dangling-else -Wno-dangling-pointer ${LM_TEST_UNITY_FLAGS})
    if(NOT A_OPTIMIZED)
      target_compile_options(${name} PRIVATE ${LM_TEST_OPTIMIZE})
      _lm_test_pch(${name} ${A_WINDOWS})
    endif()
    return()
  endif()
  # TestStartup.cpp is compiled per program: it calls the installs of the
  # libraries this program links (their LM_HAS_* definitions).
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestStartup.cpp)
  set_target_properties(${name} PROPERTIES LM_STARTUP ${startup})
  target_link_libraries(${name} PRIVATE lm_options lm_testmain ${A_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  _lm_unity(${name} 0)
  # GoogleTest's EXPECT macros hide an if/else: "if (c) EXPECT_EQ(...);" is fine.
  # Test sources are compiled with little or no optimisation (LM_TEST_OPTIMIZE): they
  # are half of the build's compile time and most spend little of the run time (the
  # code under test keeps its flags). OPTIMIZED keeps the configuration's flags for
  # tests that loop over millions of pixels in the test's own code.
  target_compile_options(${name} PRIVATE -Wno-dangling-else ${LM_TEST_UNITY_FLAGS})
  if(NOT A_OPTIMIZED)
    target_compile_options(${name} PRIVATE ${LM_TEST_OPTIMIZE})
    _lm_test_pch(${name} ${A_WINDOWS})
  endif()
  # One ctest entry per executable; the configuration prefix tells the two
  # runs of a portable test apart in the combined summary. SHARDS N splits a
  # program of long tests into N entries, "<config>.<name>.K", each running
  # every Nth of its tests (GoogleTest's shards): on a machine loaded several
  # times over, one entry of all of them outlasted the run's time limit, and
  # the parts run side by side.
  if(A_SHARDS)
    math(EXPR last "${A_SHARDS} - 1")
    set(tests)
    foreach(k RANGE ${last})
      list(APPEND tests ${LM_CONFIG}.${name}.${k})
    endforeach()
  else()
    set(tests ${LM_CONFIG}.${name})
  endif()
  set(k 0)
  foreach(test IN LISTS tests)
    add_test(NAME ${test} COMMAND ${name})
    set(environment "LM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(A_SHARDS)
      list(APPEND environment GTEST_TOTAL_SHARDS=${A_SHARDS} GTEST_SHARD_INDEX=${k})
      math(EXPR k "${k} + 1")
    endif()
    set_tests_properties(${test} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      ENVIRONMENT "${environment}")
    if(A_WINDOWS)
      # Once the folder has set its tests' locks (the name is taken now: a
      # deferred call reads its arguments' variables when it runs).
      cmake_language(EVAL CODE "cmake_language(DEFER CALL _lm_shared_desktop [[${test}]])")
    endif()
  endforeach()
endfunction()

# A Windows test that neither holds the lock "desktop" nor runs alone shares
# the display with the tests that run beside it. Its program hears so and
# fails when it activates a window (tests/TestMain.cpp): that would take the
# focus from a test that holds the display, which then fails at random.
# A test that holds the display drives the program's commands, and many of
# them reach the system clipboard (copy, paste, a capture, a new picture from
# it), which is the display's too: it holds the lock "clipboard" as well, so
# that no test that uses the clipboard alone holds it at the same moment.
function(_lm_shared_desktop test)
  get_test_property(${test} RESOURCE_LOCK locks)
  get_test_property(${test} RUN_SERIAL serial)
  if(NOT "desktop" IN_LIST locks AND NOT serial)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LM_TEST_SHARED_DESKTOP=1")
  elseif("desktop" IN_LIST locks AND NOT "clipboard" IN_LIST locks)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK clipboard)
  endif()
endfunction()

function(lm_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT LM_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/bench/BenchMain.cpp
                         ${PROJECT_SOURCE_DIR}/tests/TestStartup.cpp)
  set_target_properties(${name} PROPERTIES LM_STARTUP ON)
  target_link_libraries(${name} PRIVATE lm_options benchmark::benchmark ${A_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/tests)
endfunction()

if(NOT LM_CONFIG)  # set by scripts/configure.sh; guessed for a hand-made build folder
  if(LM_WINDOWS AND CMAKE_SYSTEM_PROCESSOR STREQUAL "X86")
    set(LM_CONFIG win32)
  elseif(LM_WINDOWS)
    set(LM_CONFIG win64)
  else()
    set(LM_CONFIG host)
  endif()
endif()

# lm_fuzz(name SOURCES ... [DEPS ...] CORPUS folder)
# A fuzz target: LLVMFuzzerTestOneInput over a reader of outside data, with a
# minimized corpus kept in the repository. In a clang build configured with
# -DLM_FUZZ=ON it is a libFuzzer program; in every other host build it is
# linked with tests/FuzzReplay.cpp as a plain replay program. Either way the
# test <config>.<name> runs it once over every file of its corpus, so every
# target compiles and replays in every host test run.
function(lm_fuzz name)
  cmake_parse_arguments(A "WINDOWS" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(LM_BENCH)
    return()
  endif()
  # WINDOWS: a reader that needs the platform. No libFuzzer there: the replay
  # program runs the corpus under Wine (win64.fuzz_X); its -mutate= mode fuzzes
  # by hand (docs/DEVELOPING.md). win32 compiles it on request only.
  if(A_WINDOWS)
    if(NOT LM_WINDOWS)
      return()
    endif()
    if(LM_CONFIG STREQUAL "win32")
      add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/FuzzReplay.cpp)
    else()
      add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/FuzzReplay.cpp)
      add_test(NAME ${LM_CONFIG}.${name} COMMAND ${name} ${A_CORPUS})
      set_tests_properties(${LM_CONFIG}.${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        ENVIRONMENT "LM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    endif()
    target_link_libraries(${name} PRIVATE lm_options ${A_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    _lm_unity(${name} 0)
    _lm_pch_target(pch windows)
    if(pch)
      target_precompile_headers(${name} REUSE_FROM ${pch})
    endif()
    return()
  endif()
  if(LM_WINDOWS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE lm_options ${A_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  _lm_unity(${name} 0)
  _lm_pch_target(pch portable)
  if(pch)
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
  if(LM_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${LM_CONFIG}.${name} COMMAND ${name} -runs=0 ${A_CORPUS})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/FuzzReplay.cpp)
    add_test(NAME ${LM_CONFIG}.${name} COMMAND ${name} ${A_CORPUS})
  endif()
  set_tests_properties(${LM_CONFIG}.${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "LM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
