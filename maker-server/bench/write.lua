-- wrk script: the app's write exchange from 5000 installations per client thread, so that
-- most writes replace an installation's earlier reading, as they do in use.
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end

local counter = 0
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function request()
  counter = counter + 1
  local body = "metodo=write&meteo_conditions=113&my_location=Bench%20City%2C%20Italy"
    .. "&temperature=" .. (counter % 40 - 10) .. "&humidity=" .. (counter % 101)
    .. "&uuid=uid" .. (id or 0) .. "000000000." .. (counter % 5000)
  return wrk.format("POST", "/tovrinLab/plemyWrite.php", headers, body)
end
