# dtk_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable registered test by test with CTest. Every test runs
# offscreen with its own runtime folder, so GUI code never needs a display.
function(dtk_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE DTK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               DTK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/xdg-runtime")
endfunction()

# dtk_add_qtest(<name> [X11] SOURCES <files...> LIBS <targets...>)
# A Qt Test executable (QTEST_MAIN) run as one CTest test, offscreen. With X11 it runs on a
# private Xvfb server instead, for what only a real X server shows (window types, titles).
function(dtk_add_qtest name)
    cmake_parse_arguments(ARG "X11" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE DTK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               DTK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(ARG_X11)
        find_program(DTK_XVFB_RUN xvfb-run REQUIRED)
        add_test(NAME ${name} COMMAND ${DTK_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                                      $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform offscreen)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/xdg-runtime"
        TIMEOUT 300)
endfunction()

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/xdg-runtime)
file(CHMOD ${PROJECT_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
