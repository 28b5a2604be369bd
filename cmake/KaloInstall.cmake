# SPDX-License-Identifier: GPL-3.0-or-later
# kalo_install_program(TARGET DESTINATION)
# An installed program finds Kalo's own shared libraries from where it lies ($ORIGIN), so a
# tree installed under any prefix, or moved after, runs without telling the loader where to
# look.
include(GNUInstallDirs)

function(kalo_install_program target destination)
    # Relative within any prefix, so any root gives the same path.
    file(RELATIVE_PATH to_libdir /prefix/${destination} /prefix/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")
    install(TARGETS ${target} RUNTIME DESTINATION ${destination})
endfunction()
