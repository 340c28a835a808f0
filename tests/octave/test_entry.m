% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The module loads, refuses what it cannot dispatch and the session goes on.
function test_entry ()
  assert (exist ("orvenf") == 3, "orvenf is not the compiled module");
  expect_error (@() orvenf ("f07xyz"), "Routine not found.");
  expect_error (@() orvenf (42), "Routine not found.");
  expect_error (@() orvenf ("F07ADF"), "Routine not found.");
  expect_error (@() orvenf (" f07adf"), "Routine not found.");
  expect_error (@() orvenf ({1}), "Routine not found.");
  expect_error (@() orvenf (), "A routine name is required: [results] = orvenf('name', arguments)");
  ## Nothing a caller passes brings the session down.
  odd = {[], {}, struct(), @sin, int32(7), single(2), true, sparse(eye(3)), "", 1:1e5};
  for k = 1:numel (odd)
    try
      orvenf (odd{k}, odd{:});
    catch
    end_try_catch
  endfor
  ## The help text lists the routines.
  h = evalc ("help orvenf");
  assert (! isempty (strfind (h, "orvenf (name")) || ! isempty (strfind (h, "orvenf ('f02aaf'")));
  assert (! isempty (strfind (h, "f07adf")));
  assert (! isempty (strfind (h, "f02agf")));
endfunction
