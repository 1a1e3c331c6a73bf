# The libraries that the library under src/ links, found in one place for every project that
# builds it (the main build and the fuzz build), so they cannot drift apart.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql Network PrintSupport Svg Charts Xml)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The MariaDB client library that Qt's driver loads: the read-only session reads its results row by
# row through the driver's handle.
pkg_check_modules(MARIADB REQUIRED IMPORTED_TARGET libmariadb)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
# The model pictures' PNG data is compressed with zlib directly, as libpng would compress it.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# Answers of the chat service are read in document order (nlohmann ordered_json).
find_package(nlohmann_json 3.10 REQUIRED)
