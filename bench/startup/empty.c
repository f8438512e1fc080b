/* The floor of any process: one that does nothing. */
int main(void) {
    return 0;
}
