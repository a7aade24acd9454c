# Checks the folder layering of the sources: each folder includes only the
# folders below it, the model (settings/) knows no Qt at all, and the Qt
# services that the platform layer wraps (dates, icons, the font
# database) are reached only through it.
# Run as: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()

# What each folder may include besides itself.
set(allowed_platform "")
set(allowed_settings "platform")
set(allowed_controls "platform;settings")
set(allowed_grid "platform;settings;controls")
set(allowed_link "platform;settings;controls")
set(allowed_transitions "platform")
set(allowed_dbexport "platform")
set(allowed_app "platform;settings;controls;grid;link;transitions;dbexport")
set(folders platform settings controls grid link transitions dbexport app)
# Folders that stay plain C++.
set(qt_free settings)
# Qt headers for platform/ alone.
set(platform_only_qt QDate QDateTime QTime QTimeZone QIcon QFontDatabase)
# Inside app/, the main window is the top: only startup/ (which builds the
# windows) and main/ itself include app/main/. The dialogs are given what
# they need and give back what they changed, so they never reach into it.
set(app_main_users main startup)
# Sources let off that rule for a while (none now); a name goes from this
# list as soon as its source stops reaching into the main window, and one
# left here after that is reported too.
set(app_main_exceptions)

set(problems "")
set(exceptions_used "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    set(app_sub "")
    if(shown MATCHES "^app/([a-z_]+)/")
      set(app_sub ${CMAKE_MATCH_1})
    endif()
    foreach(line IN LISTS includes)
      if(app_sub AND NOT app_sub IN_LIST app_main_users AND line MATCHES "#[ \t]*include[ \t]*\"app/main/")
        if(shown IN_LIST app_main_exceptions)
          list(APPEND exceptions_used ${shown})
        else()
          list(APPEND problems "${shown}: only app/main/ and app/startup/ include app/main/ (${line})")
        endif()
      endif()
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target ${CMAKE_MATCH_1})
        set(allowed ${allowed_${folder}})
        if(NOT target STREQUAL folder AND target IN_LIST folders AND NOT target IN_LIST allowed)
          list(APPEND problems "${shown}: ${folder}/ must not include ${target}/ (${line})")
        endif()
      elseif(folder IN_LIST qt_free AND line MATCHES "#[ \t]*include[ \t]*<Q")
        list(APPEND problems "${shown}: ${folder}/ is Qt-free (${line})")
      elseif(NOT folder STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]+)>")
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST platform_only_qt)
          list(APPEND problems "${shown}: ${header} is reached through platform/ (${line})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(shown IN LISTS app_main_exceptions)
  if(NOT shown IN_LIST exceptions_used)
    list(APPEND problems "${shown}: no longer includes app/main/ (take it off app_main_exceptions)")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "Layering broken:\n${text}")
endif()
message(STATUS "Layering holds")
