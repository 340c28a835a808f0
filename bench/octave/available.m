% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Whether the module provides the routine NAME (a routine still to come
## answers "Routine not found.").
function ok = available (name)
  ok = true;
  try
    orvenf (name);
  catch err
    ok = isempty (strfind (err.message, "Routine not found."));
  end_try_catch
endfunction
