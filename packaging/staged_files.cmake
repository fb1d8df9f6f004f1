# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the package's files once they are staged, before the
# .deb is made: what a Debian package build does there and CPack does not. The program loses
# its .comment sections (the compilers' version strings), as dh_strip removes them, and the
# package's lintian overrides go where lintian reads them, as dh_lintian puts them.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${staged}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no staged programs in ${staged}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_PYRELKIN_STRIP}" --remove-section=.comment "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Copied, not file(INSTALL), which would put the file under DESTDIR once more.
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_PYRELKIN_SOURCE_DIR}/packaging/lintian-overrides"
     "${staged}/share/lintian/overrides/pyrelkin" ONLY_IF_DIFFERENT)
