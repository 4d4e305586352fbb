#pragma once

// Token taken by the constructors of the game's singletons: its presence in a signature says "made by
// getInstance()" (tests also build private instances with one).
struct SingletonEnforcer final {};
