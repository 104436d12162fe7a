# The request and response readers of the web connection.
talbrix_fuzz_target(gateway_request FuzzGatewayRequest GatewayRequestTarget.cpp Talbrix::platform)
# The gateway's reader of request heads.
talbrix_fuzz_target(gateway_head FuzzGatewayHead GatewayHeadTarget.cpp Talbrix::gateway)
# The web connection's reader of HTTP answers.
talbrix_fuzz_target(http_answer FuzzHttpAnswer HttpAnswerTarget.cpp Talbrix::platform)
