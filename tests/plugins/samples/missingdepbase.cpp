// The library that the module missingdep needs and cannot find.

int missingDependencyAnswer()
{
    return 42;
}
