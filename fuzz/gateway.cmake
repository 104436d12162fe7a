# The request and response readers of the web connection.
talbrix_fuzz_target(gateway_request FuzzGatewayRequest GatewayRequestTarget.cpp Talbrix::platform)
# The gateway's reader of request heads.
talbrix_fuzz_target(gateway_head FuzzGatewayHead GatewayHeadTarget.cpp Talbrix::gateway)
