# Third-party libraries, all from Debian's packages (scripts/setup installs them).

find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(TBB REQUIRED)
# GDAL and its hundred shared libraries are linked into nothing that starts often: the tests'
# spreadsheet reader loads it on first use (tests/support/XlsxReader.cpp).
find_package(GDAL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

# Qt is found only for the window library and the program; the model library never sees it.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets PrintSupport Svg Charts Network Test)
find_package(OpenGL REQUIRED)
# GIF files of the drawing sheets: Qt reads GIF but writes none.
find_package(GIF REQUIRED)
