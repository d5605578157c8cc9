# What `cmake --install` puts where, and the Debian package made of it (`cpack -G DEB` in the
# build folder, or `./run package`).
#
#   bin/sigfis, bin/tcerj
#   share/sigfis-tcerj/db/{schema,demo}/*.sql       the scripts `sigfis demo` runs
#   share/applications/tcerj.desktop, share/icons/hicolor/scalable/apps/tcerj.svg
#   share/man/man1/sigfis.1.gz                      made from `sigfis --help` at build time
#   share/bash-completion/completions/sigfis
#   share/doc/sigfis-tcerj/                         the user guide and its pictures

install(TARGETS sigfis tcerj RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/schema ${PROJECT_SOURCE_DIR}/db/demo
        DESTINATION ${SIGFIS_INSTALL_DATADIR}/db
        FILES_MATCHING PATTERN "*.sql")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tcerj.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tcerj.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sigfis.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME sigfis)

if(EXISTS ${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SIGFIS_PACKAGE_NAME})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/imagens
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SIGFIS_PACKAGE_NAME}
          FILES_MATCHING PATTERN "*.png")
endif()

# The manual page is the program's own help: the overview and every command's --help, put
# together by help2man (cmake/ManPage.cmake). Without help2man there is no page, and the
# package test says so.
find_program(HELP2MAN_EXECUTABLE help2man)
set(sigfis_man_page ${PROJECT_BINARY_DIR}/man/sigfis.1.gz)
if(HELP2MAN_EXECUTABLE)
  add_custom_command(
    OUTPUT ${sigfis_man_page}
    COMMAND ${CMAKE_COMMAND}
            -DSIGFIS=$<TARGET_FILE:sigfis>
            -DHELP2MAN=${HELP2MAN_EXECUTABLE}
            -DINCLUDE=${PROJECT_SOURCE_DIR}/packaging/sigfis.h2m
            -DOUTPUT=${sigfis_man_page}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS sigfis ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            ${PROJECT_SOURCE_DIR}/packaging/sigfis.h2m
    COMMENT "Manual page of sigfis from its --help"
    VERBATIM)
  add_custom_target(sigfis_man_page ALL DEPENDS ${sigfis_man_page})
  install(FILES ${sigfis_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found (scripts/bootstrap installs it): no manual page for sigfis")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SIGFIS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "SIGFIS-TCERJ")
set(SIGFIS_PACKAGE_MAINTAINER "Equipe do SIGFIS-TCERJ <sigfis-tcerj@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${SIGFIS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "arquivos do SIGFIS (TCE-RJ) a partir da base contábil do exercício")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Programa de mesa (tcerj) e linha de comando (sigfis) para a contabilidade dos municípios\n"
       "do Estado do Rio de Janeiro: a partir da base Firebird do exercício, gera para um mês de\n"
       "uma entidade os 40 arquivos TXT de largura fixa que o SIGFIS do TCE-RJ importa, confere\n"
       "os dados e mantém o log de erros do que deve ser corrigido.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, the Firebird client, FreeXL, libxlsxwriter, the C++
# runtime) come from dpkg-shlibdeps; what is loaded only at run time it cannot see: the Firebird
# engine that opens a local database (embedded), and Qt's platform plugins, without which tcerj
# shows no window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins")

include(CPack)
