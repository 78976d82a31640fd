# What `cmake --install` puts where, under the prefix:
#
#   GNU layout (default)                     Debian's games layout (VK_GAMES_LAYOUT=ON)
#   bin/varnel-kodrax                        games/varnel-kodrax                      the launcher
#   libexec/varnel-kodrax/varnel-kodrax      lib/games/varnel-kodrax/varnel-kodrax    the program
#   share/varnel-kodrax/bgm.mid              share/games/varnel-kodrax/bgm.mid        the music
#
# and in both: share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml,
# share/icons/hicolor/NxN/apps/varnel-kodrax.png and scalable/apps/varnel-kodrax.svg,
# share/man/man6/varnel-kodrax.6.
# The launcher runs the game in the player's data folder; the program works in its current
# directory.
include(GNUInstallDirs)

option(VK_GAMES_LAYOUT "Install in Debian's games layout (games/, lib/games/, share/games/)" OFF)
set(VK_APP_ID io.github.varnelkodrax.VarnelKodrax)
if(VK_GAMES_LAYOUT)
  set(VK_LAUNCHER_DIR games)
  set(VK_PROGRAM_DIR lib/games/varnel-kodrax)
  set(VK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/varnel-kodrax)
else()
  set(VK_LAUNCHER_DIR ${CMAKE_INSTALL_BINDIR})
  set(VK_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/varnel-kodrax)
  set(VK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/varnel-kodrax)
endif()

install(TARGETS varnel-kodrax RUNTIME DESTINATION ${VK_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/bgm.mid DESTINATION ${VK_DATA_DIR})
# Written by make-icons at build time (tools/icons).
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metadata's release is the project's version, of the date VK_RELEASE_DATE.
configure_file(${PROJECT_SOURCE_DIR}/packaging/${VK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${VK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${VK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/varnel-kodrax.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The launcher finds the program and the music from its own place, so that an installation
# under another prefix (cmake --install --prefix) or a moved tree still works. A directory
# given as an absolute path stays absolute.
function(vk_launcher_path out dir file)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}/${file}" PARENT_SCOPE)
  else()
    set(${out} "$prefix/${dir}/${file}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${VK_LAUNCHER_DIR}")
  set(VK_LAUNCHER_FULL_DIR ${VK_LAUNCHER_DIR})
else()
  set(VK_LAUNCHER_FULL_DIR ${CMAKE_INSTALL_PREFIX}/${VK_LAUNCHER_DIR})
endif()
file(RELATIVE_PATH VK_BINDIR_TO_PREFIX ${VK_LAUNCHER_FULL_DIR} ${CMAKE_INSTALL_PREFIX})
vk_launcher_path(VK_PROGRAM_PATH ${VK_PROGRAM_DIR} varnel-kodrax)
vk_launcher_path(VK_MUSIC_PATH ${VK_DATA_DIR} bgm.mid)
configure_file(${PROJECT_SOURCE_DIR}/packaging/varnel-kodrax.sh.in
               ${PROJECT_BINARY_DIR}/packaging/varnel-kodrax @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/varnel-kodrax DESTINATION ${VK_LAUNCHER_DIR})
