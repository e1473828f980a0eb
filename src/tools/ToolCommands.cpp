#include "tools/ToolCommands.h"

void RegisterToolCommands()
{
}
