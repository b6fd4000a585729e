-- wrk script: the app's write exchange, each request from an installation never seen
-- before (the run's tag, the client thread and a counter make the id), so that every write
-- inserts a new row, as a growing user base does. The tag is the script's first argument.
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end

local tag = "0"
function init(args)
  tag = args[1] or "0"
end

local counter = 0
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function request()
  counter = counter + 1
  local body = "metodo=write&meteo_conditions=113&my_location=Bench%20City%2C%20Italy"
    .. "&temperature=" .. (counter % 40 - 10) .. "&humidity=" .. (counter % 101)
    .. "&uuid=uid" .. tag .. (id or 0) .. "." .. counter
  return wrk.format("POST", "/tovrinLab/plemyWrite.php", headers, body)
end
