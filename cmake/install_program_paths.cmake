# Run by "cmake --install" and by cpack: installs the files that name the
# installed program (the manual's cron lines, the service's ExecStart), made
# from their sources with the path known only now: /usr/bin in the package,
# /usr/local/bin by default, PREFIX/bin with --prefix PREFIX. Each is made in
# its place, so that two installs of one build tree at once share no file.
#
# Set by the install rule: BUSYHOUR_SOURCE_DIR, BUSYHOUR_BINDIR, BUSYHOUR_MANDIR.
if(IS_ABSOLUTE "${BUSYHOUR_BINDIR}")
  set(BUSYHOUR_PROGRAM "${BUSYHOUR_BINDIR}/busyhour")
else()
  set(BUSYHOUR_PROGRAM "${CMAKE_INSTALL_PREFIX}/${BUSYHOUR_BINDIR}/busyhour")
endif()

# install_made(SOURCE DIRECTORY NAME [GZIP]): SOURCE with @BUSYHOUR_PROGRAM@
# filled in, as DIRECTORY/NAME below the prefix (NAME.gz with GZIP, made as
# Debian wants it: gzip -9, no name or time stamp), in the install manifest.
function(install_made source directory name)
  set(installed "${CMAKE_INSTALL_PREFIX}/${directory}/${name}")
  set(target "$ENV{DESTDIR}${installed}")
  configure_file("${BUSYHOUR_SOURCE_DIR}/${source}" "${target}" @ONLY NEWLINE_STYLE UNIX)
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(ARGV3 STREQUAL "GZIP")
    execute_process(COMMAND gzip -9nf "${target}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9nf ${target} failed")
    endif()
    string(APPEND installed ".gz")
    string(APPEND target ".gz")
  endif()
  message(STATUS "Installing: ${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${installed}" PARENT_SCOPE)
endfunction()

install_made(share/systemd/busyhour@.service.in lib/systemd/system busyhour@.service)
install_made(man/busyhour.1 "${BUSYHOUR_MANDIR}/man1" busyhour.1 GZIP)
