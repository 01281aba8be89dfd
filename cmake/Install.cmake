# `cmake --install` and CPack.
#
# Linux: the program and the CLI in bin/, the two workbooks in
# share/kovanor/ (the program looks there when they are not in its current
# folder), a .desktop entry and an icon where a desktop looks for them;
# `cpack -G DEB` makes a .deb of that.
#
# Windows: one folder holding the programs, the workbooks beside them and,
# through windeployqt, the Qt libraries; `cpack -G ZIP` (or NSIS when it is
# installed) makes an archive of it.
include(GNUInstallDirs)

if(WIN32)
  set(kovanor_bin_dir .)
  set(kovanor_data_dir .)
else()
  set(kovanor_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(kovanor_data_dir ${CMAKE_INSTALL_DATADIR}/kovanor)
endif()

# On Windows the program is a window program: no console window opens
# beside it (Qt supplies the WinMain that calls main).
if(TARGET kovanor AND WIN32)
  set_target_properties(kovanor PROPERTIES WIN32_EXECUTABLE TRUE)
endif()

foreach(program kovanor kovanor-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${kovanor_bin_dir})
  endif()
endforeach()
install(FILES ${KOVANOR_WORKBOOKS} DESTINATION ${kovanor_data_dir})

if(TARGET kovanor AND NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/kovanor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/kovanor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

if(TARGET kovanor AND WIN32)
  # The Qt libraries and plug-ins the program needs, copied beside it.
  get_target_property(kovanor_qmake Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(kovanor_qt_bin "${kovanor_qmake}" DIRECTORY)
  find_program(KOVANOR_WINDEPLOYQT windeployqt HINTS "${kovanor_qt_bin}")
  if(KOVANOR_WINDEPLOYQT)
    install(CODE "execute_process(COMMAND \"${KOVANOR_WINDEPLOYQT}\" --release --no-translations
                  --no-system-d3d-compiler --no-opengl-sw \"\${CMAKE_INSTALL_PREFIX}/kovanor.exe\"
                  COMMAND_ERROR_IS_FATAL ANY)")
  else()
    message(WARNING "windeployqt not found: the installed program will lack the Qt libraries")
  endif()
endif()

set(CPACK_PACKAGE_NAME kovanor)
set(CPACK_PACKAGE_VENDOR Kovanor)
set(CPACK_PACKAGE_CONTACT "Kovanor developers <kovanor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quantity take-off of steel structures: bills of materials in .xls workbooks")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kovanor)
set(CPACK_PACKAGE_EXECUTABLES kovanor Kovanor)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries, by dpkg-shlibdeps
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)  # the X11 and Wayland windows of Qt
endif()
include(CPack)
