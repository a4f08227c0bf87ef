#include "cli.h"

#include <ostream>

namespace vistaloom::cli {

int run(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "usage: vistaloom-cli still|render ...\n";
    return 2;
}

}  // namespace vistaloom::cli
