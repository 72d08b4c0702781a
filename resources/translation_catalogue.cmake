# The translation catalogue po/setrova.pot in the build folder: every text of the GUI sources marked with
# _(), N_() or wxTRANSLATE(), and every label, title and item of the two XRC documents (extracted by
# `wxrc -g`). Included from resources/CMakeLists.txt, which names the documents.

find_program(SETROVA_XGETTEXT xgettext)
find_program(SETROVA_WXRC wxrc)
if(NOT SETROVA_XGETTEXT OR NOT SETROVA_WXRC)
  message(FATAL_ERROR "The translation catalogue needs xgettext (Debian package gettext) and wxrc (wx-common)")
endif()

# The front ends' folders: the application shell and the dialogs of the keeper, the wizard, the access
# information and the upgrade; and the settings model, whose words and messages the wizard shows.
file(GLOB_RECURSE catalogue_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h
  ${CMAKE_SOURCE_DIR}/keeper/*.cpp ${CMAKE_SOURCE_DIR}/keeper/*.h
  ${CMAKE_SOURCE_DIR}/wizard/*.cpp ${CMAKE_SOURCE_DIR}/wizard/*.h
  ${CMAKE_SOURCE_DIR}/settings/*.cpp ${CMAKE_SOURCE_DIR}/settings/*.h
  ${CMAKE_SOURCE_DIR}/accessinfo/*.cpp ${CMAKE_SOURCE_DIR}/accessinfo/*.h
  ${CMAKE_SOURCE_DIR}/upgrade/*.cpp ${CMAKE_SOURCE_DIR}/upgrade/*.h)
list(SORT catalogue_sources)
list(TRANSFORM catalogue_sources PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE catalogue_source_paths)

set(catalogue_dir ${CMAKE_BINARY_DIR}/po)
file(RELATIVE_PATH xrc_main ${CMAKE_SOURCE_DIR} ${SETROVA_XRC_MAIN})
file(RELATIVE_PATH xrc_setup ${CMAKE_SOURCE_DIR} ${SETROVA_XRC_SETUP})

add_custom_command(
  OUTPUT ${catalogue_dir}/setrova.pot
  COMMAND ${CMAKE_COMMAND} -E make_directory ${catalogue_dir}
  COMMAND ${SETROVA_WXRC} --gettext --output=${catalogue_dir}/xrc_strings.cpp ${xrc_main} ${xrc_setup}
  COMMAND ${SETROVA_XGETTEXT} --language=C++ --from-code=UTF-8 --force-po --sort-by-file
          --keyword=_ --keyword=N_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2
          --add-comments=TRANSLATORS: --package-name=Setrova --package-version=${PROJECT_VERSION}
          --directory=${CMAKE_SOURCE_DIR} --directory=${catalogue_dir}
          --output=${catalogue_dir}/setrova.pot
          ${catalogue_sources} xrc_strings.cpp
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${SETROVA_XRC_MAIN} ${SETROVA_XRC_SETUP} ${catalogue_source_paths}
  COMMENT "Writing the translation catalogue po/setrova.pot"
  VERBATIM)

add_custom_target(setrova_pot ALL DEPENDS ${catalogue_dir}/setrova.pot)
