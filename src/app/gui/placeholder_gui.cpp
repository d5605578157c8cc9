// Keeps the gui library non-empty until the first window lands.
namespace sigfis::gui { int placeholder = 0; }
