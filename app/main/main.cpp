// Passes the arguments to arboluxMain() and returns its result.
int arboluxMain(int argc, char** argv);
int main(int argc, char** argv) { return arboluxMain(argc, argv); }
