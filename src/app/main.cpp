#include "app/App.h"

int main(int argc, char** argv) {
    return hf::app::Main(argc, argv);
}
