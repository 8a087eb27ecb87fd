#include "src/driver/command_line.h"

int main(int argc, char** argv) { return talint::run_command_line(argc, argv); }
