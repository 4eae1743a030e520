# Install rules of the whole project, and the Debian package made from them.
#
# The layout under the prefix (/usr in the package):
#
#   bin/cuform, bin/cuform-print        cuform runs cuform-print from its own folder
#   bin/TX2004CU, bin/orvex-central     links to the programs in libexec
#   libexec/tx2004cu/workstation/       TX2004CU with vez2004UZ.hlp and taxlicence.rtf, which it
#                                       opens from the folder of its resolved executable
#   libexec/tx2004cu/hostsim/           orvex-central, which starts ../workstation/TX2004CU and
#                                       loads ../hostlib/libtx2004CUdll.so, as in the build tree
#   libexec/tx2004cu/hostlib/           a link to the library in lib
#   lib/libtx2004CUdll.so               the host library, with pkgconfig/tx2004CU.pc and
#                                       cmake/tx2004CU/ (lib/<arch> when configured for /usr)
#   include/tx2004CU.h                  with tx2004CUCodes.h beside it, which it includes
#   share/man/man1/                     cuform.1.gz (cuform-print.1.gz links to it),
#                                       orvex-central.1.gz
#
# Only the deliverables are named here, so no test, benchmark, fuzz or demo program is installed.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CU_APP_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tx2004cu)
# Files made for installing only: links, the pkg-config file, the package config, man pages.
set(CU_STAGE ${PROJECT_BINARY_DIR}/install-stage)

# A relative symbolic link installed as DESTINATION/NAME pointing at TARGET (both under the
# prefix), so the tree still works when it is unpacked somewhere else.
function(cu_install_link target destination name)
    cmake_path(ABSOLUTE_PATH target BASE_DIRECTORY /prefix OUTPUT_VARIABLE to)
    cmake_path(ABSOLUTE_PATH destination BASE_DIRECTORY /prefix OUTPUT_VARIABLE from)
    file(RELATIVE_PATH relative ${from} ${to})
    file(MAKE_DIRECTORY ${CU_STAGE}/links/${destination})
    file(CREATE_LINK ${relative} ${CU_STAGE}/links/${destination}/${name} SYMBOLIC)
    install(FILES ${CU_STAGE}/links/${destination}/${name} DESTINATION ${destination})
endfunction()

# The workstation and the files it reads beside itself.
install(TARGETS TX2004CU RUNTIME DESTINATION ${CU_APP_DIR}/workstation)
install(FILES ${PROJECT_SOURCE_DIR}/workstation/vez2004UZ.hlp
              ${PROJECT_SOURCE_DIR}/workstation/taxlicence.rtf
        DESTINATION ${CU_APP_DIR}/workstation)
cu_install_link(${CU_APP_DIR}/workstation/TX2004CU ${CMAKE_INSTALL_BINDIR} TX2004CU)

# The substitute host finds the workstation and the library relative to itself.
install(TARGETS orvex-central RUNTIME DESTINATION ${CU_APP_DIR}/hostsim)
cu_install_link(${CU_APP_DIR}/hostsim/orvex-central ${CMAKE_INSTALL_BINDIR} orvex-central)
cu_install_link(${CMAKE_INSTALL_LIBDIR}/libtx2004CUdll.so ${CU_APP_DIR}/hostlib
                libtx2004CUdll.so)

install(TARGETS cuform cuform-print RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The host library, for pkg-config and for find_package(tx2004CU) with tx2004CU::tx2004CU.
set_target_properties(tx2004CUdll PROPERTIES EXPORT_NAME tx2004CU)
install(TARGETS tx2004CUdll EXPORT tx2004CUTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/hostlib/tx2004CU.h ${PROJECT_SOURCE_DIR}/hostlib/tx2004CUCodes.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(CU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tx2004CU)
install(EXPORT tx2004CUTargets NAMESPACE tx2004CU:: DESTINATION ${CU_CMAKE_DIR})
file(WRITE ${CU_STAGE}/tx2004CUConfig.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/tx2004CUTargets.cmake\")\n")
# The library's interface keeps its major version; a 1.x host builds against any later 1.y.
write_basic_package_version_file(${CU_STAGE}/tx2004CUConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CU_STAGE}/tx2004CUConfig.cmake ${CU_STAGE}/tx2004CUConfigVersion.cmake
        DESTINATION ${CU_CMAKE_DIR})

# The pkg-config file is written when installing: CPack installs under /usr whatever prefix the
# build was configured with, and the file names the prefix it is installed under.
install(CODE "
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/tx2004CU.pc.in\" \"${CU_STAGE}/tx2004CU.pc\" @ONLY)
")
install(FILES ${CU_STAGE}/tx2004CU.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Man pages, compressed as Debian wants them.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(CU_MAN_PAGES "")
foreach(page cuform.1 orvex-central.1)
    set(cu_man_source ${PROJECT_SOURCE_DIR}/doc/man/${page})
    # -n leaves the name and time out, so the same page always gives the same file.
    add_custom_command(OUTPUT ${CU_STAGE}/man/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${cu_man_source} ${CU_STAGE}/man/${page}
        COMMAND ${GZIP_EXECUTABLE} -9nf ${CU_STAGE}/man/${page}
        DEPENDS ${cu_man_source}
        VERBATIM)
    list(APPEND CU_MAN_PAGES ${CU_STAGE}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${CU_MAN_PAGES})
install(FILES ${CU_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# cuform-print is described under "cuform print".
cu_install_link(${CMAKE_INSTALL_MANDIR}/man1/cuform.1.gz ${CMAKE_INSTALL_MANDIR}/man1
                cuform-print.1.gz)

# The Debian package: "make package", or cpack in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tx2004cu)
set(CPACK_PACKAGE_VENDOR "Tax Orvex")
set(CPACK_PACKAGE_CONTACT "Tax Orvex CU developers <cu-developers@taxorvex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "client update (CU) form of the Tax Orvex 2004 practice software")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Prepares the ATO's client update form for one client and writes its ELS tag file: the "
    "workstation program TX2004CU with its help, the host library libtx2004CUdll.so with its "
    "header, pkg-config file and CMake package, the command-line tool cuform for scripts, and "
    "orvex-central, a substitute practice-management host.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# The optimised build keeps its debug information; the package has no use for it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The printed form is laid out for Arial's metrics, which Liberation Sans matches.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
include(CPack)
