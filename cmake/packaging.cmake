# `cpack` in the build folder makes a Debian package of the install tree, with the run-time
# libraries' packages found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trajek)
set(CPACK_PACKAGE_VENDOR "the trajek developers")
set(CPACK_PACKAGE_CONTACT "the trajek developers <trajek@example.org>"
    CACHE STRING "The Debian package's maintainer field")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphics display of three-body motion")
set(CPACK_PACKAGE_DESCRIPTION
    "TRAJEK computes and draws trajectories of the planar circular restricted
three-body problem: a body of negligible mass moving under the gravity of
the Earth and the Moon, in the frame that rotates with them. Pick one of
three built-in periodic orbits, about the libration points L1, L2 and L3,
or type a case of your own, and watch an adaptive Runge-Kutta-Fehlberg 4(5)
integration plot it point by point on an emulated 640 x 480 screen.

It runs in an SDL window, in a terminal (with sixel, kitty or Unicode
graphics), or headless for scripted screenshots.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRAJEK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
