% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls f and requires it to fail with exactly the message text (the
## host's "orvenf: " prefix and trailing blanks aside).  Returns what the
## call printed on standard output before the error.
function out = expect_error (f, text)
  out = "";
  failed = false;
  try
    out = evalc ("f ();");
  catch err
    failed = true;
    msg = strtrim (regexprep (err.message, "^orvenf: ", ""));
    if (! strcmp (msg, text))
      error ("expected error [%s], got [%s]", text, msg);
    endif
  end_try_catch
  if (! failed)
    error ("expected error [%s], but the call succeeded", text);
  endif
endfunction
