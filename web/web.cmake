# The web tree: the game compiled to WebAssembly with Debian's emscripten (configure it with emcmake; see
# scripts/build web). The libraries come from web/deps.sh, built from their Debian sources into one prefix:
# Bullet, Recast and Detour, SDL2 and GoogleTest, and the header-only ones copied beside them, so that
# nothing of the host's own /usr/include (glibc's headers among them) reaches the compiler.
set(HUNT_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where web/deps.sh installed")
list(PREPEND CMAKE_FIND_ROOT_PATH "${HUNT_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${HUNT_WEB_PREFIX}")

# The programs that run at build time (the navigation meshes' baker) and the tests run under node; the
# toolchain's own choice passes node a flag that current versions refuse.
find_program(HUNT_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR "${HUNT_NODE}")

if(HUNT_TESTS)
  enable_testing()  # here, in the top directory's own scope, for ctest to find the tests
endif()

foreach(lib glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${HUNT_WEB_PREFIX}/include")
endforeach()

# CLI11 and nlohmann-json report bad input by throwing, and the game catches it: exceptions stay on. libc++ 13
# has only the experimental coroutines, which clang 14 still takes with a warning of their coming removal.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# A program that runs under node: the real file system (the tests' temporary directories, --data-dir) and
# the process's exit code.
function(hunt_node_program target)
  # Compiled at once: the asynchronous path fetches the wasm by URL, which node's fetch cannot take for a
  # file.
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
    -sWASM_ASYNC_COMPILATION=0 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_env.js")
endfunction()

# The test files that start processes of their own (the hunt binary, a forked writer, a display) stay native:
# a wasm program under node starts none. They are told by what they use.
set(HUNT_WEB_NATIVE_ONLY "HUNT_BINARY|support/hunt_process\\.h|support/hunt_script\\.h|::fork\\(|posix_spawn")

function(hunt_web_programs)
  hunt_node_program(hunt_bake_meshes)
  target_link_options(hunt_bake_meshes PRIVATE -O1)  # it runs once, at build time

  add_executable(hunt ${CMAKE_SOURCE_DIR}/web/hunt_node.cpp)
  target_link_libraries(hunt PRIVATE hunt_app)
  hunt_node_program(hunt)

  if(HUNT_TESTS)
    find_package(GTest REQUIRED)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
    list(FILTER test_sources EXCLUDE REGEX ".*/tests/window/.*")
    foreach(source ${test_sources})
      file(READ ${source} text)
      if(text MATCHES "${HUNT_WEB_NATIVE_ONLY}")
        list(REMOVE_ITEM test_sources ${source})
      endif()
    endforeach()
    add_executable(hunt_tests ${test_sources})
    target_include_directories(hunt_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(hunt_tests PRIVATE hunt_app GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(hunt_tests PRIVATE HUNT_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
    hunt_node_program(hunt_tests)
    # The tests' own code needs no more than this, and it halves their part of the web tree's build in CI;
    # the game's libraries they test keep the release build's optimisation.
    target_compile_options(hunt_tests PRIVATE -O1)
    target_link_options(hunt_tests PRIVATE -O1)
    # One process runs the whole suite slowly; shards of it run side by side under ctest -j.
    set(shards 8)
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      add_test(NAME hunt_tests_wasm_${i} COMMAND ${HUNT_NODE} $<TARGET_FILE:hunt_tests>)
      set_tests_properties(hunt_tests_wasm_${i} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}" TIMEOUT 900)
    endforeach()
  endif()

  # The page: the window layer and the browser's front end, with WebGL 2, IndexedDB for the store and the
  # fonts packed beside the game; web/ holds the page itself, copied next to it.
  find_package(SDL2 REQUIRED CONFIG)
  hunt_layer(hunt_window "window")
  target_include_directories(hunt_window SYSTEM PUBLIC "${HUNT_WEB_PREFIX}/include/stb")
  target_link_libraries(hunt_window PUBLIC hunt_platform SDL2::SDL2)
  add_library(hunt_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_implementation.cpp)
  target_include_directories(hunt_stb SYSTEM PRIVATE "${HUNT_WEB_PREFIX}/include/stb")
  # stb's own code is not ours to hold to our warnings.
  target_compile_options(hunt_stb PRIVATE -Wno-everything)

  set(page ${CMAKE_BINARY_DIR}/page)
  add_executable(hunt_page ${CMAKE_SOURCE_DIR}/web/hunt_page.cpp ${CMAKE_SOURCE_DIR}/src/app/play/web_front_end.cpp
    ${CMAKE_SOURCE_DIR}/src/app/play/ads_watcher.cpp ${CMAKE_SOURCE_DIR}/src/app/play/view_fingers.cpp)
  target_link_libraries(hunt_page PRIVATE hunt_app hunt_window hunt_stb)
  set_target_properties(hunt_page PROPERTIES OUTPUT_NAME hunt RUNTIME_OUTPUT_DIRECTORY ${page})
  # SDL's browser sound calls two of emscripten's library functions that nothing else pulls in.
  target_link_options(hunt_page PRIVATE -sENVIRONMENT=web -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=hunt_page_library
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page_library.js"
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_hunt_command,_hunt_command_waiting,_hunt_page_hidden,_free
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,ccall -sMODULARIZE=0 -sINITIAL_MEMORY=67108864
    "SHELL:--preload-file ${HUNT_WEB_PREFIX}/share/fonts@/fonts")
  set(page_copies)
  foreach(f index.html page.js page.css)
    add_custom_command(OUTPUT ${page}/${f} DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${page}/${f})
    list(APPEND page_copies ${page}/${f})
  endforeach()
  add_custom_target(hunt_page_files ALL DEPENDS ${page_copies})
  add_dependencies(hunt_page hunt_page_files)
endfunction()
