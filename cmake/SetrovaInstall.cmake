# What `cmake --install` puts under the prefix: the two front ends, the network helper when this tree has it,
# and the manual page of setrova-cli (the desktop entry and the icon are installed by resources/). No file
# capabilities here: scripts/install.sh grants them to setrova-netadmin alone, as root, after installing.
install(TARGETS setrova setrova-cli RUNTIME DESTINATION bin)
if(TARGET setrova-netadmin)
  install(TARGETS setrova-netadmin RUNTIME DESTINATION bin)
endif()

# The manual page is written from the program's own --help and --version, so it never drifts from them.
find_program(HELP2MAN help2man REQUIRED)
set(SETROVA_CLI_MAN ${CMAKE_BINARY_DIR}/man/setrova-cli.1)
add_custom_command(
  OUTPUT ${SETROVA_CLI_MAN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${HELP2MAN} --no-info --section=1
          "--name=find and set up network cameras on the local networks, without a window"
          --output=${SETROVA_CLI_MAN} $<TARGET_FILE:setrova-cli>
  DEPENDS setrova-cli
  COMMENT "Writing the manual page of setrova-cli with help2man"
  VERBATIM)
add_custom_target(setrova_cli_man ALL DEPENDS ${SETROVA_CLI_MAN})
install(FILES ${SETROVA_CLI_MAN} DESTINATION share/man/man1)
