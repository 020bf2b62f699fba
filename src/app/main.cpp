// The game's executable: the window client, or the headless runner with --headless.
#include <iostream>

int main() {
  std::cout << "warrior\n";
  return 0;
}
