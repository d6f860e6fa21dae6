# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS): the packages named in
# CPACK_ZEMBA_MULTI_ARCH_FOREIGN get the field "Multi-Arch: foreign", which CPack cannot
# write. Each is unpacked and built again with dpkg-deb, its files as they were.
find_program(ZEMBA_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  foreach(package IN LISTS CPACK_ZEMBA_MULTI_ARCH_FOREIGN)
    if(NOT name MATCHES "^${package}_.*\\.deb$")
      continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${ZEMBA_DPKG_DEB} --raw-extract "${deb}" "${tree}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-deb could not unpack ${deb}")
    endif()
    file(READ "${tree}/DEBIAN/control" control)
    string(STRIP "${control}" control) # CPack ends the fields with an empty line
    if(NOT control MATCHES "\nMulti-Arch:")
      string(APPEND control "\nMulti-Arch: foreign")
    endif()
    file(WRITE "${tree}/DEBIAN/control" "${control}\n")
    execute_process(COMMAND ${ZEMBA_DPKG_DEB} --root-owner-group --build "${tree}" "${deb}"
                    RESULT_VARIABLE failed OUTPUT_QUIET)
    file(REMOVE_RECURSE "${tree}")
    if(failed)
      message(FATAL_ERROR "dpkg-deb could not build ${deb} again")
    endif()
  endforeach()
endforeach()
