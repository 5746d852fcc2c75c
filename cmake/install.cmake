# `cmake --install build --prefix DIR`: the executable and its generated data
# stay together in DIR/lib/kairomi, since the program finds its data beside
# the executable (through the link in DIR/bin too: it asks where it really
# lies); the desktop entries and the icon go where desktops look for them.
#
# Every file installed is in install_manifest.txt, the link and the entries
# too; the folders the install made are in install_folders.txt beside it.
# `cmake --build build --target uninstall` removes what both list.

# The folders that do not exist yet, noted before anything is written: the
# uninstall removes those (once empty) and no others.
install(CODE "set(KAIROMI_BUILD \"${CMAKE_BINARY_DIR}\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(folders "${root}" "${root}/bin" "${root}/lib" "${root}/lib/kairomi" "${root}/lib/kairomi/data"
      "${root}/share" "${root}/share/applications" "${root}/share/icons" "${root}/share/icons/hicolor")
  foreach(from data icons/hicolor)
    set(to "${root}/lib/kairomi/data")
    if(from STREQUAL "icons/hicolor")
      set(base "${KAIROMI_BUILD}/icons/hicolor")
      set(to "${root}/share/icons/hicolor")
    else()
      set(base "${KAIROMI_BUILD}/bin/data")
    endif()
    file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "${base}" "${base}/*")
    foreach(name ${inside})
      if(IS_DIRECTORY "${base}/${name}")
        list(APPEND folders "${to}/${name}")
      endif()
    endforeach()
  endforeach()
  set(KAIROMI_MADE_FOLDERS "")
  foreach(folder ${folders})
    if(NOT EXISTS "${folder}" AND NOT IS_SYMLINK "${folder}")
      list(APPEND KAIROMI_MADE_FOLDERS "${folder}")
    endif()
  endforeach()
  # An install over an earlier one keeps the earlier one's folders.
  set(record "${KAIROMI_BUILD}/install_folders.txt")
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier)
    foreach(folder ${earlier})
      string(FIND "${folder}/" "${root}/" at)
      if(at EQUAL 0)
        list(APPEND KAIROMI_MADE_FOLDERS "${folder}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES KAIROMI_MADE_FOLDERS)
  endif()
  # The installed program carries no debug information (9 MB of it); the
  # build's own copy keeps it.
  if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP 1)
  endif()
]])

install(TARGETS kairomi RUNTIME DESTINATION lib/kairomi)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/data/ DESTINATION lib/kairomi/data
  PATTERN .stamp EXCLUDE PATTERN .make_sample_data EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)

# The link and the entries name the prefix, which is known only at install time.
install(CODE "set(KAIROMI_RESOURCES \"${CMAKE_SOURCE_DIR}/resources\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/bin")
  message(STATUS "Installing: ${root}/bin/kairomi")
  file(CREATE_LINK ../lib/kairomi/kairomi "${root}/bin/kairomi" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}/bin/kairomi")

  # Exec takes a quoted path when it holds anything beyond the plain
  # characters, with the entry's own escapes on top.
  set(exec "${CMAKE_INSTALL_PREFIX}/bin/kairomi")
  if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
  endif()
  string(REPLACE "%" "%%" KAIROMI_EXEC "${exec}")
  foreach(entry kairomi kairomi-screensaver)
    message(STATUS "Installing: ${root}/share/applications/${entry}.desktop")
    configure_file("${KAIROMI_RESOURCES}/${entry}.desktop.in" "${root}/share/applications/${entry}.desktop" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}/share/applications/${entry}.desktop")
  endforeach()

  string(REPLACE ";" "\n" made "${KAIROMI_MADE_FOLDERS}")
  file(WRITE "${KAIROMI_BUILD}/install_folders.txt" "${made}\n")
]])

# Removes every file of install_manifest.txt, then the folders the install
# made, each once it is empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DKAIROMI_BUILD=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)
