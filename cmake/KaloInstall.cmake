# SPDX-License-Identifier: GPL-3.0-or-later
# kalo_install_program(TARGET DESTINATION [WITH_KALO_LIBRARIES])
# A program that links Kalo's own shared libraries finds them from where it lies ($ORIGIN), so
# a tree installed under any prefix, or moved after, runs without telling the loader where to
# look. A program that links none carries no search path at all.
include(GNUInstallDirs)

# Kalo's shared libraries are built where an installed tree keeps them, relative to a program
# one folder below the top: the programs find them in the build tree by the path they are
# installed with. A search path changed at installation would need CMake to pad the build
# tree's with empty entries, which the loader reads as the current directory: a program run
# from the build tree would then load libraries from wherever it is started.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})

function(kalo_install_program target destination)
    cmake_parse_arguments(ARG "WITH_KALO_LIBRARIES" "" "" ${ARGN})
    if(ARG_WITH_KALO_LIBRARIES)
        # Relative within any prefix, so any root gives the same path.
        file(RELATIVE_PATH to_libdir /prefix/${destination} /prefix/${CMAKE_INSTALL_LIBDIR})
        # The build tree has the same layout only one folder down, as the programs there are.
        if(destination MATCHES "/")
            message(FATAL_ERROR "${target} links Kalo's libraries and must be installed one "
                                "folder below the prefix, not in ${destination}")
        endif()
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}"
                                                   BUILD_WITH_INSTALL_RPATH ON)
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${destination})
endfunction()
