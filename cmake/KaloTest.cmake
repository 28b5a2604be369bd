# SPDX-License-Identifier: GPL-3.0-or-later
# kalo_add_test(NAME SOURCES src... LIBS lib... [GUI] [DBUS] [XVFB] [DBUS_SERVICES dir])
# One line per test: the test links the targets it tests and never re-lists their sources, and
# the shared fixture of tests/support (KALO_TEST_MAIN for tests with windows, else
# KALO_TEST_GUILESS_MAIN).
# GUI tests run on the offscreen platform so that no test needs a display.
# DBUS tests run inside a private session bus of their own (dbus-run-session) that offers no
# activatable services, so they never reach the user's bus or start a real desktop service;
# with DBUS_SERVICES, the bus starts the services whose files that folder holds, and only those.
# XVFB tests run on an X server of their own (xvfb-run, a 1440x900 screen) for programs that need
# a real window system: xdotool input, window positions, selections.
function(kalo_add_test name)
    cmake_parse_arguments(ARG "GUI;DBUS;XVFB" "DBUS_SERVICES" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI OR ARG_XVFB)
        set(support kalo_gui_test_support)
    else()
        set(support kalo_test_support)
    endif()
    target_link_libraries(${name} PRIVATE Qt6::Test ${support} ${ARG_LIBS})
    # The test's helper headers compile on their own too.
    kalo_check_headers(${name})
    if(ARG_DBUS)
        find_program(KALO_DBUS_RUN_SESSION dbus-run-session REQUIRED)
        set(config ${CMAKE_BINARY_DIR}/kalo-test-session-bus.conf)
        set(servicedir "")
        if(ARG_DBUS_SERVICES)
            set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}-session-bus.conf)
            set(servicedir "<servicedir>${ARG_DBUS_SERVICES}</servicedir>")
        endif()
        file(CONFIGURE OUTPUT ${config} CONTENT [=[<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  ${servicedir}
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
]=])
        set(command ${KALO_DBUS_RUN_SESSION} --config-file=${config} -- $<TARGET_FILE:${name}>)
    else()
        set(command $<TARGET_FILE:${name}>)
    endif()
    if(ARG_XVFB)
        find_program(KALO_XVFB_RUN xvfb-run REQUIRED)
        set(command ${KALO_XVFB_RUN} --auto-servernum "--server-args=-screen 0 1440x900x24"
            ${command})
    endif()
    add_test(NAME ${name} COMMAND ${command})
    set(env "LC_ALL=C.UTF-8")
    if(ARG_XVFB)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
    elseif(ARG_GUI)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
