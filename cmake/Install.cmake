# `cmake --install <build folder> --prefix <prefix>` lays the program out for every user of the
# computer:
#   <prefix>/share/meridian-tongues/        the program folder: executable, language and activity
#                                           modules, backends, INI files, pictures, demo title
#   <prefix>/bin/meridian-tongues           the launcher, which starts the program there
#   <prefix>/share/applications/meridian-tongues.desktop and the icon it names
# The program folder is installed part by part as the build makes it, never the build's program
# folder whole: runs leave their learners and changed settings there, and the INI files come from
# their sources. Installed read-only, the folder is never written: each user's changes go to their
# own store (platform/fs/UserStore.h).
include_guard(GLOBAL)
if(NOT TARGET meridian)
  return()
endif()
include(GNUInstallDirs)
set(MT_INSTALL_NAME meridian-tongues)
set(MT_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_DATADIR}/${MT_INSTALL_NAME})

install(TARGETS meridian RUNTIME DESTINATION ${MT_INSTALL_PROGRAM_DIR})
# The modules and backends the program loads from its own folder by their file names.
foreach(module EngRes EngGRES testgame_sample platform_audio_qt platform_print_qt platform_video_ffmpeg)
  if(TARGET ${module})
    install(FILES $<TARGET_FILE:${module}> DESTINATION ${MT_INSTALL_PROGRAM_DIR}
            PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/program/ DESTINATION ${MT_INSTALL_PROGRAM_DIR})
# What the build's tools write into the program folder: the button pictures and the splash, the
# demo title with its sounds, word sounds, movie and movie index, and the hint list.
install(DIRECTORY ${MT_PROGRAM_DIR}/KestrelBitmaps ${MT_PROGRAM_DIR}/Bitmaps DESTINATION ${MT_INSTALL_PROGRAM_DIR})
set(generated_files)
foreach(name FE01DEMO.QV6 FE01DEMO.SN4 FE01DEMO.in4 FE01DEMO.sg4 FE01DEMO.si4 FE01DEMO.WSN FE01DEMO.mov
             FE01DEMO.Su8 EngMRDTHINTLIST.UNI)
  list(APPEND generated_files ${MT_PROGRAM_DIR}/${name})
endforeach()
install(FILES ${generated_files} DESTINATION ${MT_INSTALL_PROGRAM_DIR})

# The launcher finds the program folder from its own place, so the installation may be moved whole.
file(RELATIVE_PATH PROGRAM_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${MT_INSTALL_PROGRAM_DIR})
configure_file(${PROJECT_SOURCE_DIR}/data/install/${MT_INSTALL_NAME}.in ${CMAKE_BINARY_DIR}/install/${MT_INSTALL_NAME} @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/${MT_INSTALL_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/install/meridian-tongues.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The desktop entry names the launcher by its full path, which the prefix given to `cmake --install`
# decides: it is written when installing, straight into its place (the build folder may not be
# the installing user's to write).
install(CODE "
  file(READ \"${PROJECT_SOURCE_DIR}/data/install/${MT_INSTALL_NAME}.desktop.in\" entry)
  string(REPLACE \"@LAUNCHER@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${MT_INSTALL_NAME}\" entry
         \"\${entry}\")
  set(entry_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${MT_INSTALL_NAME}.desktop\")
  message(STATUS \"Installing: \${entry_file}\")
  file(WRITE \"\${entry_file}\" \"\${entry}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry_file}\")
")
