# `cmake --install build --prefix DIR`: the executable and its generated data
# stay together in DIR/lib/kairomi, since the program finds its data beside
# the executable (through the link in DIR/bin too: it asks where it really
# lies); the desktop entries and the icon go where desktops look for them.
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
  endforeach()
]])
