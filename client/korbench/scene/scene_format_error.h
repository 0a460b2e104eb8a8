// The report of a studio record (a scene, a query and their parts) this
// studio cannot read: string 15226 ("Error: Unknown file format") in a
// message box with the exclamation icon and the application's name as
// caption, then the class library's user exception, which abandons the load.
#pragma once

[[noreturn]] void ThrowSceneFormatError();
