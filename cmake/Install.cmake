# What `cmake --install` puts where (GNU directory layout):
#   bin/varnel-kodrax                     the launcher: runs the game in the player's data folder
#   libexec/varnel-kodrax/varnel-kodrax   the program itself, which works in its current directory
#   share/varnel-kodrax/bgm.mid           the music
#   share/icons/hicolor/NxN/apps/varnel-kodrax.png, share/applications/varnel-kodrax.desktop
include(GNUInstallDirs)

set(VK_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/varnel-kodrax)
set(VK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/varnel-kodrax)

install(TARGETS varnel-kodrax RUNTIME DESTINATION ${VK_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/bgm.mid DESTINATION ${VK_DATA_DIR})
# Written by make-icons at build time (tools/icons).
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/varnel-kodrax.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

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
file(RELATIVE_PATH VK_BINDIR_TO_PREFIX ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX})
vk_launcher_path(VK_PROGRAM_PATH ${VK_PROGRAM_DIR} varnel-kodrax)
vk_launcher_path(VK_MUSIC_PATH ${VK_DATA_DIR} bgm.mid)
configure_file(${PROJECT_SOURCE_DIR}/packaging/varnel-kodrax.sh.in
               ${PROJECT_BINARY_DIR}/packaging/varnel-kodrax @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/varnel-kodrax DESTINATION ${CMAKE_INSTALL_BINDIR})
