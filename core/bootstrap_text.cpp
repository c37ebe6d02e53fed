// core/bootstrap_text.cpp — the bootstrap text carried by the program.
#include "core/bootstrap_text.h"

std::string_view bootstrap_text() {
    return R"VELK(
$print$("Starting VELK 3")
compare $_exists$("main.VELK") {
    __REPL__ = $_readfile$("main.VELK")
    also "main"
}
)VELK";
}
